/*
 * Builds a self-running demonstration scene from the engine's nodes and actions. The sprite sheets
 * are loaded first because the fish, the box and the button look up their pictures by frame name.
 * Each moving part then runs on its own repeating action or scheduled callback, and only the
 * button reacts to the player. Layers are ordered by z: backdrop 0, bubbles 1, fish 2, labels and
 * controls 3, coin bursts 4.
 */
#include "desktop/showcase_scene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/io/audio.h"
#include "engine/res/animation_cache.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/animate.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/shader_program.h"
#include "engine/ui/sprite.h"

namespace reef {

using namespace engine;

namespace {

constexpr Color3B kTextColor{100, 200, 100};
constexpr int kFishFrames = 10;

// The swim cycle of fish type `type`, kept in the animation cache.
Ptr<Animation> swimCycle(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "showcase_fish_%d", type);
    // Fish of one type share a single cached animation, and a body and its shadow ask for it
    // separately.
    if (AnimationCache::get().has(name)) return AnimationCache::get().get(name);
    std::vector<Ptr<SpriteFrame>> frames;
    for (int i = 0; i < kFishFrames; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "fish_%d_%d.png", type, i);
        // Frames missing from the sheets are skipped, so a type with fewer pictures gets a shorter
        // cycle. All ten at 0.1 s each make one second.
        if (SpriteFrameCache::get().has(frame))
            frames.push_back(SpriteFrameCache::get().frame(frame));
    }
    auto anim = make<Animation>(std::move(frames), 0.1f);
    AnimationCache::get().add(name, anim);
    return anim;
}

// A fish that swims across the screen and back, its shadow below it.
Ptr<Node> fish(int type, float y, float seconds) {
    const Size vs = Director::get().visibleSize();
    char frame[32];
    std::snprintf(frame, sizeof frame, "fish_%d_0.png", type);
    auto body = Sprite::createWithFrame(frame);
    auto shadow = Sprite::createWithFrame(frame);
    shadow->setScale(0.8f);
    shadow->setShaderProgram(ShaderProgram::shadow());
    // The position is in the body's own coordinates, so the shadow moves and turns with the fish.
    // The z of -1 on the next line draws it behind the body.
    shadow->setPosition(body->contentSize().width / 2 + 20, body->contentSize().height / 2 - 20);
    body->addChild(shadow, -1);
    body->runAction(repeatForever(animate(swimCycle(type))));
    // Both cycles start together, which keeps the shadow's fins in step with the body's.
    shadow->runAction(repeatForever(animate(swimCycle(type))));
    // Fish face up at rotation 0: 90 degrees heads right.
    body->setRotation(90);
    body->setPosition(-100, y);
    // The turns take place 100 units beyond the screen edges. The last step restores the starting
    // place and heading, so the loop repeats without a jump. With seconds at 6 a round trip takes
    // 6 + 0.5 + 6 + 0.5 = 13 s.
    body->runAction(repeatForever(sequence({
        moveTo(seconds, {vs.width + 100, y}),
        rotateTo(0.5f, 270),
        moveTo(seconds, {-100, y}),
        rotateTo(0.5f, 90),
    })));
    return body;
}

}  // namespace

Ptr<Scene> createShowcaseScene() {
    SpriteFrameCache::get().addSheet("scene/fishlist.plist");
    SpriteFrameCache::get().addSheet("common/common_t1.plist");
    SpriteFrameCache::get().addSheet("common/common_t2.plist");
    const Size vs = Director::get().visibleSize();

    auto scene = Scene::create();
    scene->addChild(LayerColor::create({10, 40, 90, 255}));

    auto bubbles = ParticleSystem::create("qipao.plist");
    bubbles->setPosition(vs.width / 2, 0);
    scene->addChild(bubbles, 1);

    scene->addChild(fish(0, vs.height * 0.65f, 6), 2);
    scene->addChild(fish(3, vs.height * 0.45f, 9), 2);
    scene->addChild(fish(7, vs.height * 0.3f, 7), 2);

    auto title = Label::create("Reefshot", "Arail", 56);
    title->setColor(kTextColor);
    title->setPosition(vs.width / 2, vs.height - 60);
    // The title grows for a second and shrinks back for a second, ending at the scale it began
    // with.
    title->runAction(repeatForever(sequence({scaleTo(1, 1.1f), scaleTo(1, 1.0f)})));
    scene->addChild(title, 3);

    auto box = NineSlice::create("common_srk.png", Rect(15, 15, 10, 10));
    box->setPreferredSize({260, 60});
    box->setPosition(150, vs.height - 60);
    auto clock = DigitLabel::create("0", "img/style_num_3.png", 20, 25, '0');
    clock->setAnchorPoint({0.5f, 0.5f});
    // This is the middle of the 260 by 60 box, since the clock is a child of the box.
    clock->setPosition(130, 30);
    box->addChild(clock);
    scene->addChild(box, 3);
    // The running total is shared so that copies of the callback keep counting on the same value.
    auto seconds = std::make_shared<float>(0.0f);
    DigitLabel* clockPtr = clock.get();
    scene->schedule(
        [seconds, clockPtr](float dt) {
            *seconds += dt;
            // The cast drops the fraction: 3.75 seconds show as "3". The raw pointer is usable
            // while the box, a child of the scene, keeps the clock.
            clockPtr->setString(std::to_string(static_cast<int>(*seconds)));
        },
        0.25f, "showcase_clock");

    auto timer = ProgressTimer::create(Sprite::createWithFrame("button_lingjiang.png"));
    timer->setType(ProgressTimer::Type::Radial);
    timer->setPosition(vs.width - 120, vs.height - 60);
    // The dial fills in 3 s, stays full for 0.5 s and starts again from zero.
    timer->runAction(repeatForever(sequence({progressFromTo(3, 0, 100), delay(0.5f)})));
    scene->addChild(timer, 3);

    // A plain pointer is captured because an owning one would make a cycle: the scene holds the
    // menu, the menu the button, and the button its callback.
    Node* root = scene.get();
    auto button = MenuItem::createWithFrames(
        "button_jiesuo.png", "button_jiesuo_d.png", "", [root](MenuItem& item) {
            Audio::get().playEffect("music/coin.mp3");
            auto coins = ParticleSystem::create("jinbi.plist");
            // The item's anchor point is converted to world coordinates because the burst is added
            // to the scene and not to the button.
            coins->setPosition(item.convertToWorldSpaceAR({0, 0}));
            // Each press adds a new particle node, so it removes itself after two seconds instead
            // of piling up.
            coins->runAction(sequence({delay(2), removeSelf()}));
            root->addChild(coins, 4);
        });
    button->setPosition(vs.width / 2, 90);
    auto menu = Menu::create({button});
    // With the menu at the origin, the button's position reads as scene coordinates.
    menu->setPosition(0, 0);
    scene->addChild(menu, 3);
    return scene;
}

}  // namespace reef
