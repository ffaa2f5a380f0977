#include "app/archive_copy.h"

#include <filesystem>

#include "engine/io/log.h"
#include "engine/res/files.h"
#include "track/track_archive.h"

namespace reef {

ArchiveCopy copyTrackArchive() {
    const std::filesystem::path target = TrackArchive::path();
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return ArchiveCopy::Kept;

    auto& files = engine::Files::get();
    const auto bytes = files.read((files.packageDir() / TrackArchive::kFileName).string());
    if (!bytes) {
        // An empty copy would be kept for good and hide a package repaired later.
        engine::missingResource(TrackArchive::kFileName);
        return ArchiveCopy::Missing;
    }
    // Atomic, so an interrupted first start cannot leave a truncated copy that is never replaced.
    if (!files.writeAtomic(target, *bytes)) return ArchiveCopy::Failed;
    return ArchiveCopy::Copied;
}

}  // namespace reef
