#pragma once
// The movement-data archive "mimi.zip": the copy in the writable folder that the loaders read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reef {

class TrackArchive {
  public:
    static constexpr std::string_view kFileName = "mimi.zip";

    // The writable folder followed by "mimi.zip".
    static std::filesystem::path path();
    // One entry of the archive; when the copy cannot give it (a log line names archive and
    // entry), the package's archive does. Nullopt when neither can.
    static std::optional<std::string> read(std::string_view entry);
};

}  // namespace reef
