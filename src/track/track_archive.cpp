#include "track/track_archive.h"

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace reef {

std::filesystem::path TrackArchive::path() {
    return engine::Files::get().writableDir() / kFileName;
}

std::optional<std::string> TrackArchive::read(std::string_view entry) {
    const auto archive = path();
    auto bytes = engine::Files::get().readZipMember(archive.string(), entry);
    if (!bytes) {
        engine::log("track archive: cannot read entry \"%.*s\" of \"%s\"",
                    static_cast<int>(entry.size()), entry.data(), archive.c_str());
    }
    return bytes;
}

}  // namespace reef
