// Every kind of screen, shown and then resized to another shape, looks as the same screen built
// fresh at that shape: every node of the tree in the same place and size, right after the resize
// and after some frames at the new shape.

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/game_app.h"
#include "app/game_begin.h"
#include "app/load_res.h"
#include "app/load_res1.h"
#include "app/logo_layer.h"
#include "app/preload_animations.h"
#include "app_fixture.h"
#include "engine/io/clock.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "fishing/hello_world.h"
#include "fruit/sg_scene.h"
#include "hall/game_hall_layer.h"
#include "hall/tiao_zhan.h"
#include "hall/unlock_layer.h"
#include "rewards/free_gold.h"
#include "rewards/jiuji1.h"
#include "rewards/login_reward.h"
#include "shop/gongxi.h"
#include "shop/ji_neng.h"
#include "shop/loading.h"
#include "shop/right_dhm.h"
#include "shop/right_gg.h"
#include "shop/right_gy.h"
#include "shop/shop.h"
#include "shop/vip.h"

namespace reef::test {
namespace {

using engine::Director;

// What a node shows of its layout: where its anchor lands on the screen and how big it is.
struct Placed {
    std::string path;
    float x = 0, y = 0, w = 0, h = 0;
    bool visible = true;
};

void collect(engine::Node& node, const std::string& path, std::vector<Placed>& out) {
    const engine::Vec2 at = node.convertToWorldSpaceAR({0, 0});
    const engine::Size size = node.contentSize();
    out.push_back({path, at.x, at.y, size.width * node.scaleX(), size.height * node.scaleY(),
                   node.isVisible()});
    int i = 0;
    for (const auto& child : node.children()) {
        collect(*child, path + "/" + std::to_string(i++) + ":" + std::to_string(child->tag()), out);
    }
}

// The differences between two trees, one line each (empty when they agree).
std::string differences(const std::vector<Placed>& resized, const std::vector<Placed>& fresh) {
    std::ostringstream out;
    if (resized.size() != fresh.size()) {
        out << "node counts differ: " << resized.size() << " resized, " << fresh.size()
            << " fresh\n";
    }
    constexpr float kTolerance = 0.5f;
    std::vector<std::string> off;  // nodes out of place: their children are not listed again
    for (std::size_t i = 0; i < std::min(resized.size(), fresh.size()); ++i) {
        const Placed& a = resized[i];
        const Placed& b = fresh[i];
        if (a.path != b.path) {
            out << "tree differs at " << a.path << " / " << b.path << "\n";
            break;
        }
        if (std::abs(a.x - b.x) > kTolerance || std::abs(a.y - b.y) > kTolerance ||
            std::abs(a.w - b.w) > kTolerance || std::abs(a.h - b.h) > kTolerance ||
            a.visible != b.visible) {
            const bool parentOff = std::any_of(off.begin(), off.end(), [&](const std::string& o) {
                return a.path.starts_with(o + "/");
            });
            off.push_back(a.path);
            if (parentOff) continue;
            out << a.path << ": resized (" << a.x << ", " << a.y << ") " << a.w << "x" << a.h
                << (a.visible ? "" : " hidden") << ", fresh (" << b.x << ", " << b.y << ") " << b.w
                << "x" << b.h << (b.visible ? "" : " hidden") << "\n";
        }
    }
    return out.str();
}

struct ScreenCase {
    const char* name;
    std::function<engine::Ptr<engine::Scene>()> build;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

engine::Ptr<engine::Scene> onScene(engine::Ptr<engine::Node> layer) {
    auto s = engine::Scene::create();
    s->addChild(std::move(layer));
    return s;
}

// The hall with a panel open on it, as a tap opens it.
engine::Ptr<engine::Scene> hallWith(engine::Ptr<engine::Node> panel) {
    auto s = GameHallLayer::scene();
    s->children()[0]->addChild(std::move(panel), 1000);
    return s;
}

// The fishing scene with a panel open on it.
engine::Ptr<engine::Scene> fishingWith(engine::Ptr<engine::Node> panel) {
    auto s = HelloWorld::scene();
    s->children()[0]->addChild(std::move(panel), 1000);
    return s;
}

struct Shape {
    float w, h;
};

class RelayoutTest : public AppTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    static void SetUpTestSuite() { sheetsLoaded = false; }

    void SetUp() override {
        AppTest::SetUp();
        engine::setLogQuiet(std::getenv("RELAYOUT_LOG") == nullptr);
        installGame();
        if (!sheetsLoaded) loadEverything();
        registerStub(Screen::GameBegin);
        registerStub(Screen::GameHallLayer);
        registerStub(Screen::LoadRes);
        registerStub(Screen::LoadRes1);
        registerStub(Screen::HelloWorld);
    }
    void TearDown() override {
        engine::unfixClock();
        AppTest::TearDown();
        sheetsLoaded = false;  // the fixture cleared the caches
    }

    // The game's own loading: the splash and the fishing loading screen fill the caches.
    void loadEverything() {
        std::filesystem::copy_file(packageDir() / "mimi.zip", dir_ / "mimi.zip");
        auto& d = Director::get();
        d.reset();
        d.runWithScene(LogoLayer::scene());
        ticks(40);
        d.reset();
        d.runWithScene(LoadRes::scene());
        ticks(240);
        // What the title's START and the hall's loading screen load.
        auto& frames = engine::SpriteFrameCache::get();
        ASSERT_TRUE(frames.addSheet("scene/pao.plist", "scene/pao.zeq"));
        ASSERT_TRUE(frames.addSheet("hall/gamehall1.plist", "hall/gamehall1.pvr.ccz"));
        loadHallFishAnimations();
        loadGullAnimation();
        // The fishing scene the loading screen went on to had no cannon sheet yet.
        engine::resetMissingResources();
        sheetsLoaded = true;
    }

    // The same start for every build: record, random sources, clock.
    static void sameStart() {
        auto& settings = engine::Settings::get();
        settings.setInt("unlockRoomNum", 1);
        settings.setInt("touxiang", 1);
        settings.setInt("LoginDays", 1);
        settings.setInt("prevTime", 2147483647);  // today's login reward already taken
        StaticFunc::setFileData("gameMoney.txt", 50000);
        StaticFunc::setFileData("nengLiang.txt", 20);
        StaticFunc::setFileData("vipLevel.txt", 1);
        StaticFunc::setFileData("maxpao.txt", 1);
        StaticFunc::resume();
        StaticFunc::roomType = 0;
        StaticFunc::sceneLowPao = 1;
        StaticFunc::sceneHighPao = 4;
        engine::seedAll(11);
        engine::seedRand48(11);
        engine::fixClock(1767225600);
    }

    // Builds the screen at `built`, lets `before` frames pass, changes the shape to `shown` (as
    // a window resize does), lets `after` frames pass; returns the tree.
    std::vector<Placed> run(Shape builtAt, Shape shown, int before, int after) {
        auto& d = Director::get();
        d.reset();
        d.setFrameSize(builtAt.w, builtAt.h);
        sameStart();
        auto s = GetParam().build();
        d.runWithScene(s);
        ticks(before);
        d.setFrameSize(shown.w, shown.h);
        ticks(after);
        std::vector<Placed> out;
        collect(*s, "", out);
        return out;
    }

    static inline bool sheetsLoaded = false;
};

TEST_P(RelayoutTest, ResizedScreenMatchesAFreshStartAtTheNewShape) {
    struct Change {
        Shape from, to;
    };
    // 21:9 both ways: the hall's carousel, the room's shortcut column and the common panels
    // shrink there.
    for (const Change c : {Change{{1024, 768}, {1280, 720}}, Change{{1280, 720}, {1024, 768}},
                           Change{{1024, 768}, {1000, 1000}}, Change{{1024, 768}, {1024, 439}},
                           Change{{1024, 439}, {1024, 768}}}) {
        const std::string what = std::to_string(int(c.from.w)) + "x" +
                                 std::to_string(int(c.from.h)) + " -> " +
                                 std::to_string(int(c.to.w)) + "x" + std::to_string(int(c.to.h));
        const auto fresh = run(c.to, c.to, 0, 0);
        EXPECT_EQ(differences(run(c.from, c.to, 0, 0), fresh), "") << what << ", at once";
        const auto freshLater = run(c.to, c.to, 1, 4);
        EXPECT_EQ(differences(run(c.from, c.to, 1, 4), freshLater), "")
            << what << ", four frames on";
    }
    EXPECT_EQ(engine::missingResourceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RelayoutTest,
    ::testing::Values(
        ScreenCase{"splash", [] { return LogoLayer::scene(); }},
        ScreenCase{"title", [] { return GameBegin::scene(); }},
        ScreenCase{"fishing_loading", [] { return LoadRes::scene(); }},
        ScreenCase{"hall_loading", [] { return LoadRes1::scene(); }},
        ScreenCase{"hall", [] { return GameHallLayer::scene(); }},
        ScreenCase{"hall_shop", [] { return hallWith(Shop::create(1)); }},
        ScreenCase{"hall_login_reward", [] { return hallWith(LoginReward::create(2)); }},
        ScreenCase{"hall_boss_challenge", [] { return hallWith(TiaoZhan::create()); }},
        ScreenCase{"hall_unlock", [] { return hallWith(UnLockLayer::create(1)); }},
        ScreenCase{"hall_free_gold", [] { return hallWith(FreeGold::create()); }},
        ScreenCase{"hall_skills", [] { return hallWith(JiNeng::create()); }},
        ScreenCase{"hall_vip", [] { return hallWith(VIP::create()); }},
        ScreenCase{"hall_redeem", [] { return hallWith(RightDHM::create(1)); }},
        ScreenCase{"hall_news", [] { return hallWith(RightGG::create()); }},
        ScreenCase{"hall_about", [] { return hallWith(RightGY::create()); }},
        ScreenCase{"hall_notice", [] { return hallWith(Gongxi::create("shop_tishi_1", 1)); }},
        ScreenCase{"hall_busy", [] { return hallWith(Loading::create()); }},
        ScreenCase{"fishing", [] { return HelloWorld::scene(); }},
        ScreenCase{"fishing_relief_slot", [] { return fishingWith(Jiuji1::create(2)); }},
        ScreenCase{"fishing_shop", [] { return fishingWith(Shop::create(2)); }},
        ScreenCase{"fruit_table", [] { return onScene(SGScene::create()); }}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace reef::test
