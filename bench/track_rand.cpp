// Drawing a random track over the full stores of the generated package, as the spawner does for
// every fish it releases.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/random.h"
#include "engine/res/files.h"
#include "track/fish_track.h"

namespace {

bool loadPackageTracks() {
    static const bool loaded = [] {
        const char* env = std::getenv("REEFSHOT_PACKAGE");
        const std::filesystem::path package = env ? env : REEFSHOT_PACKAGE_DIR;
        const auto archive = package / "mimi.zip";
        if (!std::filesystem::exists(archive)) return false;
        const auto dir = std::filesystem::temp_directory_path() / "reef_bench_track";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(archive, dir / "mimi.zip",
                                   std::filesystem::copy_options::overwrite_existing);
        engine::Files::get().setWritableDir(dir);
        reef::FishTrack::LoadAllTrackData();
        return !reef::FishTrack::m_mapVcSmallTrackPoint.empty() &&
               !reef::FishTrack::m_mapVcBigTrackPoint.empty();
    }();
    return loaded;
}

// One call per fish type 0 to 24 in turn, each with the kind the fish takes, against a list of
// recently used tracks of the given length (the spawner keeps tracks for 600 frames).
void BM_GetRandTrackID(benchmark::State& state) {
    if (!loadPackageTracks()) {
        state.SkipWithError("mimi.zip of the generated package is missing");
        return;
    }
    engine::seedRand48(1);
    std::vector<int> used;
    for (int i = 0; i < state.range(0); ++i) {
        used.push_back(i % 2 ? 4000 + i % 22 : 1000 + i % 21);
    }
    int type = 0;
    int found = 0;
    for (auto _ : state) {
        const int kind = type <= 4 ? 4 : type <= 14 ? 1 : 2;
        const int id = reef::FishTrack::GetRandTrackID(type, kind, used);
        benchmark::DoNotOptimize(id);
        found += id >= 0;
        type = (type + 1) % 25;
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetRandTrackID)->Arg(0)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
