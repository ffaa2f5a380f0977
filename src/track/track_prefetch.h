#pragma once
// The track files read and parsed on a worker thread while the loading screen runs its first
// steps, so that the step that fills the track stores only merges them. The worker logs
// nothing; whatever it could not read is read again by the store itself, which reports it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "track/track_file.h"

namespace reef {

class TrackPrefetch {
  public:
    // Starts reading and parsing the stores ("small", "big", "task") from the archive copy in
    // the writable folder; what an earlier start left untaken is thrown away.
    static void start(const std::vector<std::string>& stores);
    // The parsed file of a store, waiting for the worker, and no longer held afterwards.
    // nullopt when it was not started, could not be read, or the archive copy changed since.
    static std::optional<TrackFile> take(std::string_view store);
    static void clear();
};

}  // namespace reef
