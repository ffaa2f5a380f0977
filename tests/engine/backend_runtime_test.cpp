// The runtime end to end, in this process: a scripted headless run drives input into the scene,
// writes a screenshot and the state file, honours the seed, clock and frame options, and exits
// with the status the run deserves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/backend/runtime.h"
#include "engine/core/director.h"
#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/files.h"
#include "engine/res/image.h"
#include "engine/res/settings.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("rs_runtime_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* pkg = std::getenv("REEFSHOT_PACKAGE");
        ASSERT_TRUE(pkg) << "REEFSHOT_PACKAGE not set";
        package = pkg;
        savedPackage = Files::get().packageDir();
        savedWritable = Files::get().writableDir();
    }
    void TearDown() override {
        unfixClock();
        Files::get().setPackageDir(savedPackage);
        if (!savedWritable.empty()) Files::get().setWritableDir(savedWritable);
        fs::remove_all(dir);
    }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    int run(std::vector<std::string> args, Runtime::Hooks hooks = {}) {
        args.insert(args.begin(), "reefshot");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return Runtime::run(static_cast<int>(argv.size()), argv.data(), std::move(hooks));
    }
    std::vector<std::string> headless() {
        return {"--headless",     "--fixed-dt", "--package",
                package.string(), "--data-dir", (dir / "data").string()};
    }

    fs::path dir, package, savedPackage, savedWritable;
};

TEST_F(RuntimeTest, ScriptedRunDrivesTheSceneAndWritesShotAndState) {
    const fs::path shot = dir / "shots" / "first.png";
    const auto script =
        write("s.txt", "wait 0.1\ntap 100 200\nwait 0.1\nkey back\nshot " + shot.string() +
                           "\nbackground\nforeground\nquit\nwait 100\n");
    std::vector<std::string> seen;
    long long clockAtStart = 0;
    double firstRandom = 0;
    Runtime::Hooks hooks;
    hooks.firstScene = [&] {
        clockAtStart = nowSeconds();
        firstRandom = random01();
        auto scene = Scene::create();
        scene->addChild(LayerColor::create({200, 30, 40, 255}));
        auto touch = TouchListener::create();
        touch->onBegan = [&](const Touch& t) {
            seen.push_back("began " + std::to_string(int(t.location.x)) + "," +
                           std::to_string(int(t.location.y)));
            return true;
        };
        touch->onEnded = [&](const Touch&) { seen.push_back("ended"); };
        Director::get().touches().addListener(touch, 1);
        auto key = KeyListener::create();
        key->onPressed = [&](int code) { seen.push_back("key " + std::to_string(code)); };
        Director::get().keys().addListener(key, 1);
        Settings::get().setInt("runs", 3);
        Files::get().writeAtomic(Files::get().writableDir() / "gameMoney.txt", "250");
        Files::get().writeAtomic(Files::get().writableDir() / "note.txt", "say \"hi\"\n\tend");
        Files::get().writeAtomic(Files::get().writableDir() / "blob.bin",
                                 std::string("\xff\x00\x01", 3));
        return scene;
    };
    hooks.background = [&] { seen.push_back("background"); };
    hooks.foreground = [&] { seen.push_back("foreground"); };
    auto args = headless();
    for (const char* a : {"--seed", "7", "--clock", "1700000000", "--script"}) args.push_back(a);
    args.push_back(script.string());
    args.push_back("--state-out");
    args.push_back((dir / "state.json").string());
    ASSERT_EQ(run(args, hooks), 0);

    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,200", "ended", "key 6", "background",
                                              "foreground"}));
    EXPECT_EQ(clockAtStart, 1700000000);
    seedAll(7);
    EXPECT_EQ(firstRandom, random01());

    const auto img = decodeImage(slurp(shot));
    ASSERT_TRUE(img) << "no screenshot at " << shot;
    EXPECT_EQ(img->width, 1024);
    EXPECT_EQ(img->height, 768);
    EXPECT_EQ(img->rgba[0], 200);
    EXPECT_EQ(img->rgba[1], 30);

    const std::string state = slurp(dir / "state.json");
    EXPECT_NE(state.find("\"runs\": \"3\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"gameMoney.txt\": \"250\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"note.txt\": \"say \\\"hi\\\"\\n\\tend\""), std::string::npos) << state;
    EXPECT_EQ(state.find("blob.bin"), std::string::npos) << "binary files stay out of the dump";
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.txt"));
}

// In a window the pictures live on the GPU only; a screenshot reads the shown frame back, so it
// still shows them.
// SDL's dummy driver has no GPU renderer, so our rasteriser draws this window: it reads the
// pictures from memory, which they keep, and the shot is drawn off screen from them. (On a GPU
// the window hands its pictures over and keeps no pixels; its shot is the shown frame read back.)
TEST_F(RuntimeTest, WindowDrawnByOurRasteriserKeepsItsPicturesAndItsShotShowsThem) {
    const fs::path shot = dir / "window.png";
    const auto script = write("w.txt", "wait 0.05\nshot " + shot.string() + "\nquit\n");
    Ptr<Texture> texture;
    Runtime::Hooks hooks;
    hooks.firstScene = [&] {
        Image green;
        green.width = green.height = 64;
        for (int i = 0; i < 64 * 64; ++i) green.rgba.insert(green.rgba.end(), {20, 220, 60, 255});
        texture = TextureCache::get().add("test/green", std::move(green));
        auto scene = Scene::create();
        scene->addChild(LayerColor::create({200, 30, 40, 255}));
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition(0, Director::get().visibleSize().height);  // the top-left corner
        scene->addChild(sprite);
        return scene;
    };
    auto args = headless();
    args.erase(args.begin());  // a window (SDL's dummy driver in the tests)
    args.push_back("--script");
    args.push_back(script.string());
    ASSERT_EQ(run(args, hooks), 0);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->hasPixels()) << "our rasteriser lost the pixels it draws from";
    EXPECT_EQ(texture->width(), 64);
    TextureCache::get().release("test/green");

    const auto img = decodeImage(slurp(shot));
    ASSERT_TRUE(img) << "no screenshot at " << shot;
    ASSERT_EQ(img->width, 1024);
    ASSERT_EQ(img->height, 768);
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
        return std::vector<int>{img->rgba[i], img->rgba[i + 1], img->rgba[i + 2]};
    };
    EXPECT_EQ(at(10, 10), (std::vector<int>{20, 220, 60}));    // the picture
    EXPECT_EQ(at(500, 400), (std::vector<int>{200, 30, 40}));  // the layer behind it
}

TEST_F(RuntimeTest, FixedStepsAndRunForEndTheRun) {
    int frames = 0;
    Runtime::Hooks hooks;
    hooks.firstScene = [&] {
        auto scene = Scene::create();
        scene->schedule(
            [&](float dt) {
                EXPECT_FLOAT_EQ(dt, 1 / 60.0f);
                ++frames;
            },
            0, "count");
        return scene;
    };
    auto args = headless();
    args.push_back("--run-for");
    args.push_back("1");
    ASSERT_EQ(run(args, hooks), 0);
    EXPECT_EQ(frames, 60);

    // A finished script ends a headless run too, once the frame its last command ran in is done:
    // thirty frames of waiting, then the frame in which the wait ran out.
    frames = 0;
    args = headless();
    args.push_back("--script");
    args.push_back(write("w.txt", "wait 0.5\n").string());
    ASSERT_EQ(run(args, hooks), 0);
    EXPECT_EQ(frames, 31);
}

// The exit line counts the frames a player sees hitch (over 33 ms, two frames' time) apart from
// the slow ones (over 50 ms).
TEST_F(RuntimeTest, FrameStatsCountHitchesAndSlowFrames) {
    Runtime::Hooks hooks;
    hooks.firstScene = [&] {
        auto scene = Scene::create();
        int frame = 0;
        scene->schedule(
            [frame](float) mutable {
                const int ms = ++frame == 3 ? 40 : frame == 6 ? 70 : frame == 9 ? 45 : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            },
            0, "hitch");
        return scene;
    };
    std::string stats;
    setLogHook([&](const std::string& line) {
        if (line.starts_with("frame stats: ")) stats = line;
    });
    auto args = headless();
    args.push_back("--run-for");
    args.push_back("0.2");
    const int status = run(args, hooks);
    setLogHook(nullptr);
    ASSERT_EQ(status, 0);
    long long frames = 0, slow = 0, missed = 0;
    ASSERT_EQ(std::sscanf(stats.c_str(),
                          "frame stats: frames %lld, worst %*f ms (frame %*d), mean %*f ms, over 50 "
                          "ms %lld, worst network poll %*f ms, over 33 ms %lld",
                          &frames, &slow, &missed),
              3)
        << stats;
    // A busy machine may add a slow frame of its own, never take one away.
    EXPECT_GE(slow, 1) << stats;
    EXPECT_GE(missed, 3) << stats;
    EXPECT_GE(missed, slow) << stats;
    EXPECT_LT(missed, frames) << stats;
}

TEST_F(RuntimeTest, ExitStatusSaysHowTheRunEnded) {
    const auto good = write("good.txt", "wait 0.05\n");
    struct Case {
        std::vector<std::string> extra;
        int status;
    } cases[] = {
        {{"--help"}, 0},
        {{"--bogus"}, 2},
        {{"--script", write("bad.txt", "jump 3\n").string()}, 2},
        {{"--script", (dir / "missing.txt").string()}, 2},
        {{"--package", (dir / "no-package").string(), "--script", good.string()}, 1},
        {{"--script", write("shot.txt", "shot /proc/no/such/dir/x.png\n").string()}, 1},
        {{"--script", good.string(), "--state-out", "/proc/no/such/dir/state.json"}, 1},
        {{"--script", good.string()}, 0},
    };
    for (const Case& c : cases) {
        auto args = headless();
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(run(args), c.status)
            << c.extra[0] << " " << (c.extra.size() > 1 ? c.extra[1] : "");
    }
}

}  // namespace
}  // namespace engine
