// The lineup file: any bytes give lineups with a sound frame range and a bounded entry count.
#include "track/lineup_file.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const auto file = reef::parseLineupFile(fuzz::text(data, size));
    std::size_t entries = 0;
    for (const auto& [number, lineup] : file.lineups) {
        FUZZ_CHECK(number >= 1);
        FUZZ_CHECK(!lineup.entries.empty());
        FUZZ_CHECK(lineup.startFrame > 0 && lineup.endFrame >= lineup.startFrame);
        entries += lineup.entries.size();
    }
    FUZZ_CHECK(entries <= reef::LineupFile::kMaxEntries);
    return 0;
}
