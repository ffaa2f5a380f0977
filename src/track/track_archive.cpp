#include "track/track_archive.h"

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace reef {

std::filesystem::path TrackArchive::path() {
    return engine::Files::get().writableDir() / kFileName;
}

std::optional<std::string> TrackArchive::read(std::string_view entry) {
    const auto archive = path();
    auto& files = engine::Files::get();
    auto bytes = files.readZipMember(archive.string(), entry);
    if (!bytes) {
        engine::log("track archive: cannot read entry \"%.*s\" of \"%s\"",
                    static_cast<int>(entry.size()), entry.data(), archive.c_str());
        // A damaged copy, or none because the folder is full or read-only: the package's own
        // archive holds the same data, so the game plays on from it.
        const auto packaged = files.packageDir() / kFileName;
        if (packaged != archive) bytes = files.readZipMember(packaged.string(), entry);
        if (bytes)
            engine::log("track archive: read \"%.*s\" from the package instead",
                        static_cast<int>(entry.size()), entry.data());
    }
    return bytes;
}

}  // namespace reef
