#pragma once
// The first-start copy of the movement-data archive from the app package into the writable
// folder, where the track, script and lineup loaders read it. A copy once made is kept for good.

namespace reef {

enum class ArchiveCopy {
    Kept,     // a copy was there already and was left alone
    Copied,   // the package's archive is being saved to the writable folder
    Missing,  // the package has no archive: nothing was written
};

ArchiveCopy copyTrackArchive();

}  // namespace reef
