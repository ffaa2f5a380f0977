#pragma once
// The whole game on the headless bench at one window shape, for looking at its screens: the
// splash and the fishing loading screen load the package as they do for a player, then each
// screen of the layout table is built on a fresh hall, title or fishing scene, given time to
// settle, and looked at. With LAYOUT_SHOT_DIR set, every screen is also drawn to a picture there,
// and writeContactSheet() puts them all, small and named, on one picture per shape.

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/game_begin.h"
#include "app_fixture.h"
#include "core/game_data.h"
#include "core/language.h"
#include "engine/backend/software_target.h"
#include "engine/io/clock.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_inspector.h"
#include "engine/ui/sprite.h"
#include "fishing/hello_world.h"
#include "hall/game_hall_layer.h"
#include "online/server_address.h"
#include "shop/gongxi.h"

namespace reef::test {

// A window shape a desktop player has: the design width stays 1024, the height follows.
struct WindowShape {
    const char* name;  // "16:9"
    int height;        // at width 1024
};
inline constexpr WindowShape kWindowShapes[] = {
    {"4:3", 768}, {"16:10", 640}, {"16:9", 576}, {"21:9", 439}, {"3:4", 1365}, {"9:16", 1820}};

class LayoutBench : public AppTest {
  public:
    static constexpr long long kClock = 1765989200;  // 2025-12-17 16:33:20 UTC

    // One row of the screen table: a name and how a player's screen gets there.
    struct Screen {
        const char* name;
        std::function<void(LayoutBench&)> open;
        float settle = 1.0f;  // seconds for pop-in animations to end
    };

    // Loads the package through the splash and the fishing loading screen at the shape, in the
    // language.
    void start(const WindowShape& shape, Language lang = Language::En) {
        shape_ = shape;
        lang_ = lang;
        Languages::apply(lang);
        // A fixed device clock (00:33 in UTC+8, the free-gold VIP chest's slot): the same
        // screens, and the same pictures, every run.
        engine::fixClock(kClock);
        auto& d = engine::Director::get();
        d.setFrameSize(1024, static_cast<float>(shape.height));
        ServerAddress::set("http://127.0.0.1:9");
        const SceneFlow::Factory first = installGame();
        StaticFunc::setOnlineServices(std::make_unique<RecordingServices>(&online));
        engine::seedAll(5);
        // The first start writes a fresh record; a second start with every room open loads
        // every room's boss, as it does for a player who has them all.
        for (int run = 0; run < 2; ++run) {
            d.replaceScene(first());
            ticks(1);
            runUntilSceneChanges(d.runningScene(), 10);
            ASSERT_TRUE(top<GameBegin>()) << "the splash did not lead to the title";
            engine::Settings::get().setInt("unlockRoomNum", 12);
        }
        top<GameBegin>()->startGame();
        for (int i = 0; i < 60 && !top<GameHallLayer>(); ++i) d.tick(kFrame);
        ASSERT_NE(top<GameHallLayer>(), nullptr) << "START did not lead to the hall";
    }

    void TearDown() override {
        Languages::apply(Language::En);
        engine::unfixClock();
        AppTest::TearDown();
    }

    // Opens the screen, lets it settle and returns what the inspector finds, each line led by the
    // shape and the screen's name.
    std::vector<std::string> look(const Screen& screen) {
        missing_ = engine::missingResourceCount();
        player();
        engine::seedAll(5);
        StaticFunc::isPause = false;
        screen.open(*this);
        seconds(screen.settle);
        auto& d = engine::Director::get();
        std::vector<std::string> out;
        const std::string who = std::string("[") + shape_.name + " " + Languages::code(lang_) +
                                "] " + screen.name + ": ";
        for (auto& f : engine::LayoutInspector::inspect(*d.runningScene(), d.visibleSize()))
            out.push_back(who + f);
        if (engine::missingResourceCount() != missing_)
            out.push_back(who + std::to_string(engine::missingResourceCount() - missing_) +
                          " missing pictures or files (see the log)");
        missing_ = engine::missingResourceCount();
        if (const char* dir = std::getenv("LAYOUT_SHOT_DIR")) shoot(dir, screen.name);
        return out;
    }

    // Every screen starts from the same player: day 2 with today's reward taken, three rooms,
    // some coins and diamonds, VIP 1, each skill used once.
    static void player() {
        auto& settings = engine::Settings::get();
        settings.setInt("LoginDays", 1);
        settings.setInt("prevTime", 2147483647);
        settings.setInt("unlockRoomNum", 3);
        for (const char* used : {"daodan_flag", "tianhuo_flag", "zhadan_flag"})
            settings.setInt(used, 1);
        StaticFunc::setFileData("gameMoney.txt", 25000);
        StaticFunc::setFileData("nengLiang.txt", 20);
        StaticFunc::setFileData("vipLevel.txt", 1);
        StaticFunc::setFileData("maxpao.txt", 2);
    }

    // --- the screens to build on ---
    // Each loads its package through its loading screen when the other screen's is loaded.
    GameHallLayer& hall() {
        if (!top<GameHallLayer>()) load<GameHallLayer>(reef::Screen::LoadRes1);
        return enter<GameHallLayer>(reef::Screen::GameHallLayer);
    }
    HelloWorld& fishing(int room = 0) {
        StaticFunc::roomType = room;
        StaticFunc::sceneLowPao = room + 1;
        StaticFunc::sceneHighPao = room + 4;
        if (!top<HelloWorld>()) load<HelloWorld>(reef::Screen::LoadRes);
        return enter<HelloWorld>(reef::Screen::HelloWorld);
    }
    // Goes through a loading screen until it has led to the screen of T.
    template <class T>
    void load(reef::Screen loading) {
        auto& d = engine::Director::get();
        EXPECT_TRUE(SceneFlow::go(loading));
        for (int i = 0; i < 60 * 60 && !top<T>(); ++i) d.tick(kFrame);
        EXPECT_NE(top<T>(), nullptr) << "the loading screen did not lead on";
    }
    template <class T>
    T& enter(reef::Screen screen) {
        EXPECT_TRUE(SceneFlow::go(screen));
        ticks(2);
        T* layer = top<T>();
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
    // A panel on the screen layer, where the screens open their panels.
    template <class T>
    T& open(engine::Node& host, engine::Ptr<T> panel, int z = 1000) {
        EXPECT_NE(panel, nullptr);
        T* raw = panel.get();
        host.addChild(std::move(panel), z);
        return *raw;
    }
    // The notice popup with the text of `key` ("%d" filled in) over `host`.
    Gongxi& notice(engine::Node& host, const char* key, int kind = 1) {
        std::string text = GameData::sharedGameData().stringFromKey(key);
        if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, "20000");
        return open(host, Gongxi::create(text, kind));
    }
    static void seconds(float s) { ticks(static_cast<int>(s * 60 + 0.5f)); }
    using AppTest::tap;

    // The running scene's layer of a class, or null.
    template <class T>
    static T* top() {
        engine::Scene* s = engine::Director::get().runningScene();
        if (!s) return nullptr;
        for (auto& c : s->children())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // The first node of a class below the running scene, or null.
    template <class T>
    static T* find(engine::Node* from = nullptr) {
        if (!from) from = engine::Director::get().runningScene();
        if (!from) return nullptr;
        for (auto& c : from->children()) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
            if (T* t = find<T>(c.get())) return t;
        }
        return nullptr;
    }

    const WindowShape& shape() const { return shape_; }

  private:
    void shoot(const std::string& dir, const std::string& name) {
        auto& d = engine::Director::get();
        auto target = engine::SoftwareTarget::create(1024, shape_.height);
        ASSERT_TRUE(target);
        auto& r = target->renderer();
        r.setDesignSize(d.visibleSize());
        r.beginFrame({0, 0, 0, 255});
        d.runningScene()->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        EXPECT_TRUE(target->savePng(std::filesystem::path(dir) / fileName(name)));
        sheet_.push_back({name, thumbnail(*target)});
    }

  public:
    // All screens looked at so far, a quarter of their size with their names under them, on
    // "<shape>_contact.png" in `dir` ("<shape>_zh_contact.png" in Chinese).
    void writeContactSheet(const std::string& dir) {
        constexpr int kColumns = 6, kCaption = 18, kGap = 6;
        if (sheet_.empty()) return;
        const int cellW = sheet_[0].picture.width, cellH = sheet_[0].picture.height;
        const int rows = (static_cast<int>(sheet_.size()) + kColumns - 1) / kColumns;
        const int w = kColumns * (cellW + kGap) + kGap, h = rows * (cellH + kCaption + kGap) + kGap;
        auto target = engine::SoftwareTarget::create(w, h);
        ASSERT_TRUE(target);
        auto root = engine::Node::create();
        for (std::size_t i = 0; i < sheet_.size(); ++i) {
            const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
            const float x = static_cast<float>(kGap + col * (cellW + kGap));
            const float top = static_cast<float>(h - kGap - row * (cellH + kCaption + kGap));
            auto picture = engine::Sprite::createWithTexture(
                engine::make<engine::Texture>(sheet_[i].name, sheet_[i].picture));
            picture->setAnchorPoint({0, 1});
            picture->setPosition(x, top);
            root->addChild(picture);
            auto caption = engine::Label::create(sheet_[i].name, "Arail", 13);
            caption->setAnchorPoint({0, 1});
            caption->setPosition(x, top - static_cast<float>(cellH) - 2);
            root->addChild(caption);
        }
        auto& r = target->renderer();
        r.setDesignSize({static_cast<float>(w), static_cast<float>(h)});
        r.beginFrame({40, 40, 48, 255});
        root->visit(r, engine::Affine::identity(), engine::DrawColor{});
        r.endFrame();
        EXPECT_TRUE(target->savePng(std::filesystem::path(dir) / fileName("contact")));
    }

  private:
    // "16:9" and "free gold chests" -> "16-9_free-gold-chests.png", "16-9_zh_free-gold-chests.png"
    // in Chinese.
    std::string fileName(const std::string& name) const {
        std::string file =
            std::string(shape_.name) + (lang_ == Language::Zh ? "_zh_" : "_") + name + ".png";
        for (char& c : file)
            if (c == ':' || c == '/' || c == ' ') c = '-';
        return file;
    }

    // The picture at a quarter of its size, each pixel the mean of four.
    static engine::Image thumbnail(const engine::SoftwareTarget& t) {
        engine::Image out{t.width() / 4, t.height() / 4, {}};
        out.rgba.reserve(static_cast<std::size_t>(out.width) * out.height * 4);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                int sum[3] = {0, 0, 0};
                for (const auto& [dx, dy] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}}) {
                    const engine::Color4B c = t.pixel(4 * x + dx + 1, 4 * y + dy + 1);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
                for (int v : sum) out.rgba.push_back(static_cast<std::uint8_t>(v / 4));
                out.rgba.push_back(255);
            }
        return out;
    }

    struct Shot {
        std::string name;
        engine::Image picture;
    };
    std::vector<Shot> sheet_;  // what writeContactSheet shows

    WindowShape shape_{};
    Language lang_ = Language::En;
    int missing_ = 0;  // missing resources so far
};

}  // namespace reef::test
