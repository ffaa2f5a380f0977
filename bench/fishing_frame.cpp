// One frame of the fishing scene: spawner, fish movement, bullets, the bullet test and the
// payouts, with 50, 100, 200 and 400 fish swimming and 30 bullets in flight; and the bullet test
// alone over 30 bullets and as many fish, none of which a bullet touches (the worst case: no
// bullet stops the search early). Targets at 400 fish: a frame within 0.25 ms, the bullet test
// within 25 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/static_data.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "fishing/control_layer.h"
#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"

namespace {

using engine::Vec2;
constexpr float kDt = 1.0f / 60;

bool loadPackage() {
    static const bool loaded = [] {
        const char* env = std::getenv("REEFSHOT_PACKAGE");
        const std::filesystem::path package = env ? env : REEFSHOT_PACKAGE_DIR;
        if (!std::filesystem::exists(package / "mimi.zip")) return false;
        const auto dir = std::filesystem::temp_directory_path() / "reef_bench_fishing";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(package / "mimi.zip", dir / "mimi.zip",
                                   std::filesystem::copy_options::overwrite_existing);
        engine::setLogQuiet(true);
        auto& files = engine::Files::get();
        files.setPackageDir(package);
        files.setWritableDir(dir);
        engine::Settings::get().open(dir / "settings.txt");
        engine::Audio::get().init(true);
        reef::FishTrack::LoadAllTrackData();
        reef::FishScript::LoadAllScriptData();
        reef::FishLineup::LoadAllFishLieupData();
        auto& frames = engine::SpriteFrameCache::get();
        frames.addSheet("scene/fishlist.plist", "scene/fishlist.zeq");
        frames.addSheet("scene/pao.plist", "scene/pao.zeq");
        frames.addSheet("common/common_t2.plist");
        for (const char* sheet : {"scene/scene0.plist", "scene/scene1.plist", "scene/scene2.plist"})
            if (files.exists(sheet)) frames.addSheet(sheet);
        for (int t = 0; t <= 24; ++t) {
            const std::string t_ = std::to_string(t);
            const int n = reef::StaticData::sharedStaticData().intFromKey("fish_" + t_ + "_num");
            std::vector<engine::Ptr<engine::SpriteFrame>> list;
            for (int i = 0; i < n; ++i)
                if (auto f = frames.frame("fish_" + t_ + "_" + std::to_string(i) + ".png"))
                    list.push_back(f);
            if (list.empty()) continue;
            engine::AnimationCache::get().add("fish_animation_" + t_,
                                              engine::make<engine::Animation>(list, 0.1f));
            engine::AnimationCache::get().add("dfish_animation_" + t_,
                                              engine::make<engine::Animation>(list, 0.01f));
        }
        return !reef::FishTrack::m_mapVcBigTrackPoint.empty();
    }();
    return loaded;
}

// A fishing scene with a shooting layer in an ordinary room; plenty of coins.
struct Bench {
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<reef::ControlLayer> layer;
    long long credited = 0;
    std::size_t wanted;  // fish kept swimming

    explicit Bench(std::size_t fish) : wanted(fish) {
        engine::Director& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        engine::seedAll(7);
        reef::StaticFunc::resume();
        reef::StaticFunc::roomType = 0;
        reef::StaticFunc::sceneLowPao = 1;
        reef::StaticFunc::sceneHighPao = 15;
        reef::StaticFunc::setFileData("maxpao.txt", 15);
        reef::StaticFunc::setFileData("gameMoney.txt", 1'000'000'000);
        scene = engine::Scene::create();
        d.runWithScene(scene);
        auto root = engine::Node::create();
        scene->addChild(root);
        layer = reef::ControlLayer::create();
        root->addChild(layer, 10);
        // The scene shell's coin keeping writes the record file; that is the record store's cost,
        // not the frame's, so the figure is kept in memory here.
        d.events().addListener(
            "REFRASHCOIN", [this](const std::string& payload) { credited += std::stoll(payload); });
    }
    ~Bench() { engine::Director::get().reset(); }

    std::size_t liveFish() const {
        std::size_t n = 0;
        for (const auto& f : layer->fishLayer()->fishes()) n += f->isGone() ? 0 : 1;
        return n;
    }
    // Fish on random tracks until there are enough; a fish that finds no free track is cleaned
    // up at once (its swimming animations would otherwise keep running unseen).
    void topUpFish() {
        reef::FishLayer& fishes = *layer->fishLayer();
        for (int guard = 0; liveFish() < wanted && guard < 4 * static_cast<int>(wanted); ++guard) {
            const int type = static_cast<int>(engine::random01() * 24);
            auto fish = reef::Fish::create(type);
            std::vector<int> used = fishes.usedTracks();
            if (reef::Fish::CreateTrackFish(*fish, std::min(type, 24), used))
                fishes.AddTrackFish(fish, fish->type(), fish->trackId(), 0);
            else
                fish->cleanup();
        }
    }
    // Bullets flying from the bottom in a fan until 30 are in flight.
    void topUpBullets() {
        int k = 0;
        while (layer->bullets().size() < reef::ControlLayer::kMaxBullets) {
            auto b = reef::Bullet::create(1 + k % 15, -1);
            const float angle = -70 + static_cast<float>((k * 37) % 140);
            const Vec2 d{std::sin(angle / 57.29578f), std::cos(angle / 57.29578f)};
            const Vec2 at = Vec2{512, 30} + d * static_cast<float>(20 + (k * 53) % 600);
            b->setPos(at);
            b->setBeginPos(at);
            b->setAngel(angle);
            b->flyTo(d * reef::Bullet::kSpeed);
            layer->addBullet(b);
            ++k;
        }
    }
};

// Whole frames: the spawner and movement run, bullets bounce and hit, caught fish pay out.
void BM_FishingFrame(benchmark::State& state) {
    if (!loadPackage()) {
        state.SkipWithError("the generated package is missing");
        return;
    }
    Bench bench(static_cast<std::size_t>(state.range(0)));
    for (auto& row : reef::StaticFunc::cFishGailv1) row.fill(20);  // catches now and then
    bench.topUpFish();
    for (int i = 0; i < 120; ++i) engine::Director::get().tick(kDt);  // fish on their tracks
    double fish = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        bench.topUpFish();
        bench.topUpBullets();
        fish += static_cast<double>(bench.liveFish());
        const auto begin = std::chrono::steady_clock::now();
        engine::Director::get().tick(kDt);
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count() / 1e6);
        micros.push_back(took.count());
    }
    // The median frame: the spawner's once-a-second record writes make a few frames slow.
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["p90_us"] = micros.empty() ? 0 : micros[micros.size() * 9 / 10];
    state.counters["fish"] = benchmark::Counter(fish, benchmark::Counter::kAvgIterations);
    state.counters["credited"] = static_cast<double>(bench.credited);
    state.counters["awarded"] = static_cast<double>(bench.layer->payout().awarded());
    state.counters["left"] = static_cast<double>(bench.layer->bullets().size());
}
BENCHMARK(BM_FishingFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The bullet test alone, when no bullet touches a fish: every bullet meets every fish.
void BM_BulletTest(benchmark::State& state) {
    if (!loadPackage()) {
        state.SkipWithError("the generated package is missing");
        return;
    }
    Bench bench(static_cast<std::size_t>(state.range(0)));
    bench.topUpFish();
    for (int i = 0; i < 120; ++i) engine::Director::get().tick(kDt);
    reef::StaticFunc::isPause = true;  // the fish stay where they are
    bench.topUpFish();
    for (int i = 0; i < 3; ++i) engine::Director::get().tick(kDt);
    bench.topUpBullets();
    // Bullets that touch a fish are moved to a free spot, so the test walks every pair.
    for (const auto& b : bench.layer->bullets()) {
        for (int tries = 0; tries < 200; ++tries) {
            bool touches = false;
            for (const auto& f : bench.layer->fishLayer()->fishes())
                touches = touches || (!f->isGone() && f->CheckRadius(b->pos(), b->reach()));
            if (!touches) break;
            b->setPos({static_cast<float>(20 + engine::random01() * 984),
                       static_cast<float>(20 + engine::random01() * 728)});
        }
    }
    int hits = 0;
    for (auto _ : state) {
        bench.layer->checkBulletAndFishes();
        hits += bench.layer->hitBulletIndex() != -1;
    }
    state.counters["fish"] = static_cast<double>(bench.liveFish());
    state.counters["bullets"] = static_cast<double>(bench.layer->bullets().size());
    state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BulletTest)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
