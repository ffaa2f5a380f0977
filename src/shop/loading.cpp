/*
 * Builds a translucent layer holding two endlessly animated sprites and a listener that claims
 * each touch. create() runs setup() straight after construction, so callers receive a finished
 * layer and only have to add it to a node.
 */
#include "shop/loading.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/ui/sprite.h"

namespace reef {

Loading::Loading() : engine::LayerColor({0, 0, 0, 90}, {1024, 768}) {}

engine::Ptr<Loading> Loading::create() {
    auto layer = engine::make<Loading>();
    layer->setup();
    return layer;
}

void Loading::setup() {
    const engine::Size v = engine::Director::get().visibleSize();

    auto ring = engine::Sprite::createWithFrame("loading_q.png");
    ring->setPosition(v.width / 2, v.height / 2 + 25);
    ring->setHeightShare(0.5f);
    ring->runAction(engine::repeatForever(engine::rotateBy(2.0f, 360)));
    addChild(ring);

    auto word = engine::Sprite::createWithFrame("loading_z.png");
    word->setPosition(v.width / 2, v.height / 2 - 10);
    word->setHeightShare(0.5f);
    // Half a second up to 1.1 and half a second back to 1.0: each pulse ends at the scale where
    // the next one starts, so the repeat shows no jump.
    word->runAction(engine::repeatForever(
        engine::sequence({engine::scaleTo(0.5f, 1.1f), engine::scaleTo(0.5f, 1.0f)})));
    addChild(word);

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [](const engine::Touch&) { return true; };
    engine::Director::get().touches().addListener(listener, this);
}

}  // namespace reef
