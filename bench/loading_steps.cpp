// The loading screens' steps, one by one: each must fit its timer slot (0.03 s for the two
// loading screens, 0.01 s for the splash) so that the screen keeps drawing while it loads.
// Each run starts from empty caches, as a first visit does. Counters: the slowest step of the
// screen over all runs, in ms, and how many runs had a step over its slot.
// Two ways of running: "paced" starts each step at its slot on the wall clock, as the game in a
// window does, so the sheets decoded ahead have their time; "back_to_back" runs the steps with
// no pause, as a headless run with a fixed frame time does, where game time outruns the clock.
// Paced, the engine runs on the wall clock as in a window: a splash step whose sheets are still
// decoding waits for a later tick ("held_ticks" counts those ticks; they are not steps).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/load_res.h"
#include "app/load_res1.h"
#include "app/logo_layer.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"

namespace {

namespace fs = std::filesystem;

// A writable folder holding the package's archive, and a fresh settings store.
bool prepare() {
    static const bool ready = [] {
        const char* env = std::getenv("REEFSHOT_PACKAGE");
        const fs::path package = env ? env : REEFSHOT_PACKAGE_DIR;
        if (!fs::exists(package / "mimi.zip")) return false;
        const fs::path dir = fs::temp_directory_path() / "reef_bench_loading";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(package / "mimi.zip", dir / "mimi.zip");
        engine::setLogQuiet(true);
        engine::Files::get().setPackageDir(package);
        engine::Files::get().setWritableDir(dir);
        engine::Settings::get().open(dir / "settings.txt");
        engine::Audio::get().init(true);
        engine::Director::get().setFrameSize(1024, 768);
        return true;
    }();
    return ready;
}

void emptyCaches() {
    engine::AnimationCache::get().clear();
    engine::SpriteFrameCache::get().clear();
    engine::TextureCache::get().clear();
    engine::Audio::get().shutdown();
    engine::Audio::get().init(true);
    reef::FishTrack::m_mapVcSmallTrackPoint.clear();
    reef::FishTrack::m_mapVcBigTrackPoint.clear();
    reef::FishTrack::m_mapVcTaskTrackPoint.clear();
    reef::FishScript::m_mapVcScriptFrame.clear();
    reef::FishScript::m_vecRandScriptID.clear();
    reef::FishScript::m_vecRandScriptID2.clear();
    reef::FishLineup::m_mapVCFishInLineup.clear();
}

// Times every tick (a call of `step`, true when a step ran) until `count` steps ran, and reports
// the slowest, and how many and which ticks of the last run went over `slotMs`. Paced: tick i
// starts (i + firstSlot) slots after the screen was made.
void timeSteps(benchmark::State& state, const std::function<std::function<bool()>()>& start,
               int count, double slotMs, int firstSlot) {
    if (!prepare()) {
        state.SkipWithError("mimi.zip of the generated package is missing");
        return;
    }
    const bool paced = state.range(0) != 0;
    engine::Director::get().setRealTime(paced);
    long held = 0;
    double slowest = 0;
    int slowestStep = 0;
    int over = 0;
    int runsOver = 0;
    std::string overSteps;
    for (auto _ : state) {
        over = 0;
        overSteps.clear();
        state.PauseTiming();
        emptyCaches();
        const auto made = std::chrono::steady_clock::now();
        const auto step = start();
        state.ResumeTiming();
        for (int i = 0, ran = 0; ran < count; ++i) {
            if (paced) {
                std::this_thread::sleep_until(
                    made + std::chrono::duration<double, std::milli>(slotMs * (i + firstSlot)));
            }
            const auto t0 = std::chrono::steady_clock::now();
            if (step())
                ++ran;
            else
                ++held;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            if (ms > slotMs) {
                ++over;
                overSteps += (overSteps.empty() ? "over the slot (step:ms):" : "") +
                             std::string(" ") + std::to_string(i) + ":" +
                             std::to_string(static_cast<int>(ms));
            }
            if (ms > slowest) {
                slowest = ms;
                slowestStep = i;
            }
        }
        if (over) ++runsOver;
    }
    state.counters["slowest_step_ms"] = slowest;
    state.counters["slowest_step"] = slowestStep;
    state.counters["steps_over_slot"] = over;
    state.counters["runs_over_slot"] = runsOver;
    state.counters["held_ticks"] = static_cast<double>(held);
    engine::Director::get().setRealTime(false);
    state.SetLabel(std::string(paced ? "paced " : "back_to_back ") + overSteps);
}

void BM_SplashSteps(benchmark::State& state) {
    timeSteps(
        state,
        [] {
            engine::Settings::get().clear();
            auto splash = reef::LogoLayer::create();
            return std::function<bool()>([splash] {
                const int before = splash->stepCounter();
                splash->updataDisplay(0.01f);
                return splash->stepCounter() != before;
            });
        },
        reef::LogoLayer::kLastStep + 1, reef::LogoLayer::kTickInterval * 1000, 1);
}

// Step i of the run: 0 is the release of the hall's set, then the counted steps 1 to 101.
template <class Screen>
void BM_LoadingScreenSteps(benchmark::State& state) {
    timeSteps(
        state,
        [] {
            auto screen = Screen::create();
            auto first = std::make_shared<bool>(true);
            return std::function<bool()>([screen, first] {
                if (*first) {
                    *first = false;
                    screen->delRes(0.1f);
                } else {
                    screen->loadRes(0.03f);
                }
                return true;
            });
        },
        reef::LoadingScreen::kLastStep + 1, reef::LoadingScreen::kStepInterval * 1000, 0);
}

// Argument: 1 paced, 0 back to back.
BENCHMARK(BM_SplashSteps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadingScreenSteps<reef::LoadRes>)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_LoadingScreenSteps<reef::LoadRes1>)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
