// Track files of the archive: any bytes give a bounded store of tracks with ids from the row.
#include "track/track_file.h"

#include <algorithm>

#include "fuzz_check.h"
#include "track/id_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const std::span<const int> rows[] = {reef::smallTrackIds(), reef::bigTrackIds(),
                                         reef::taskTrackIds()};
    // The first byte picks the id row, as the three track files have different rows.
    const std::span<const int> ids = size ? rows[data[0] % 3] : rows[0];
    const auto file = reef::parseTrackFile(fuzz::text(data, size), ids);
    FUZZ_CHECK(file.tracks.size() <= ids.size());
    for (const auto& [id, track] : file.tracks) {
        FUZZ_CHECK(std::find(ids.begin(), ids.end(), id) != ids.end());
        FUZZ_CHECK(!track.points.empty());
        FUZZ_CHECK(track.points.size() <= reef::TrackFile::kMaxPoints);
        FUZZ_CHECK(track.fishTypes.size() <= reef::TrackFile::kMaxFishTypes);
    }
    return 0;
}
