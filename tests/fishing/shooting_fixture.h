#pragma once
// The shooting layer on the headless fishing bench: the cannon and common sheets loaded, a scene
// layer holding a ControlLayer, and the coin figure kept the way the scene shell keeps it (every
// "REFRASHCOIN" is added to "gameMoney.txt"; a spend also sends "GUN_SENDMONEY").
//
// Fish can be pinned at a point: they stand on a track whose points all lie there, so the fish
// layer's own movement keeps them in place with their screen quarter.

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/res/sprite_frame_cache.h"
#include "fishing/control_layer.h"
#include "fishing_harness.h"

namespace reef::test {

class ShootingTest : public FishingTest {
  protected:
    void SetUp() override {
        FishingTest::SetUp();
        static bool sheets = false;
        if (!sheets) {
            sheets = true;
            auto& frames = engine::SpriteFrameCache::get();
            frames.addSheet("scene/pao.plist", "scene/pao.zeq");
            frames.addSheet("common/common_t2.plist");
            if (engine::Files::get().exists("scene/waves.plist"))
                frames.addSheet("scene/waves.plist");
            std::vector<engine::Ptr<engine::SpriteFrame>> coin;
            for (int i = 1; i <= 5; ++i)
                if (auto f = frames.frame("jinbi_" + std::to_string(i) + ".png")) coin.push_back(f);
            if (!coin.empty())
                engine::AnimationCache::get().add("jinbi_zhuan",
                                                  engine::make<engine::Animation>(coin, 0.1f));
        }
        StaticFunc::sceneLowPao = 1;
        StaticFunc::sceneHighPao = 15;
        StaticFunc::setFileData("maxpao.txt", 15);
        setCoins(100000);
        auto& bus = engine::Director::get().events();
        shell_ = bus.addListener("REFRASHCOIN", [this](const std::string& payload) {
            const int d = std::stoi(payload);
            credits_.push_back(d);
            creditCauses_.push_back(payloadCause(payload));
            setCoins(coins() + d);
            if (d < 0)
                engine::Director::get().events().dispatch("GUN_SENDMONEY", std::to_string(-d));
        });
    }

    void TearDown() override {
        unpinAll();
        layer_ = nullptr;
        root_ = nullptr;
        FishingTest::TearDown();
    }

    // The scene layer with the shooting layer in it. With `quiet` the fish layer releases and
    // moves nothing (the game is paused for it), so a test places its own fish.
    ControlLayer& makeLayer(bool quiet = true) {
        StaticFunc::isPause = quiet;
        root_ = engine::Node::create();
        scene_->addChild(root_);
        layer_ = ControlLayer::create();
        root_->addChild(layer_, 10);
        return *layer_;
    }

    static void setCoins(int n) { StaticFunc::setFileData("gameMoney.txt", n); }
    static int coins() { return StaticFunc::getFileData("gameMoney.txt"); }

    // A fish of the type standing at `at`, heading up, unscaled unless `keepScale`.
    Fish& pin(int type, engine::Vec2 at, bool keepScale = false) {
        Fish& fish = FishingTest::pin(*layer_->fishLayer(), type, at);
        if (!keepScale) fish.setScale(1);
        return fish;
    }

    // A bullet of the level at a point, in the layer's list of ordinary bullets.
    Bullet& bulletAt(int level, engine::Vec2 at) {
        engine::Ptr<Bullet> bullet = Bullet::create(level, -1);
        bullet->setPos(at);
        bullet->setBeginPos(at);
        layer_->addBullet(bullet);
        return *bullet;
    }

    void touchDown(engine::Vec2 at) {
        engine::Director::get().queueTouch(engine::TouchPhase::Began, 0, at);
    }
    void touchUp(engine::Vec2 at) {
        engine::Director::get().queueTouch(engine::TouchPhase::Ended, 0, at);
    }

    engine::Ptr<engine::Node> root_;
    engine::Ptr<ControlLayer> layer_;
    std::vector<int> credits_;             // every "REFRASHCOIN" payload
    std::vector<CoinCause> creditCauses_;  // the cause each of them names
    engine::ListenerId shell_ = 0;
};

}  // namespace reef::test
