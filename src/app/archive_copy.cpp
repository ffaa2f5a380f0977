#include "app/archive_copy.h"

#include <filesystem>

#include "engine/io/log.h"
#include "engine/res/files.h"
#include "track/track_archive.h"

namespace reef {

ArchiveCopy copyTrackArchive() {
    const std::filesystem::path target = TrackArchive::path();
    auto& files = engine::Files::get();
    if (files.exists(target.string())) return ArchiveCopy::Kept;

    auto bytes = files.read((files.packageDir() / TrackArchive::kFileName).string());
    if (!bytes) {
        // An empty copy would be kept for good and hide a package repaired later.
        engine::missingResource(TrackArchive::kFileName);
        return ArchiveCopy::Missing;
    }
    // Atomic, so an interrupted first start cannot leave a truncated copy that is never replaced;
    // flushed behind the splash (the archive's readers wait for it). A failure is logged then.
    files.save(target, std::move(*bytes));
    return ArchiveCopy::Copied;
}

}  // namespace reef
