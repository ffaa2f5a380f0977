#include "app/load_res1.h"

#include "app/preload_animations.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/io/audio.h"
#include "engine/res/animation_cache.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"

namespace reef {

engine::Ptr<engine::Scene> LoadRes1::scene() {
    auto s = engine::Scene::create();
    s->addChild(create());
    return s;
}

engine::Ptr<LoadRes1> LoadRes1::create() {
    auto layer = engine::make<LoadRes1>();
    layer->init();
    return layer;
}

void LoadRes1::runStep(int c) {
    switch (c) {
        case 2:
            StaticFunc::stopMusic();
            break;
        case 68:
            engine::Audio::get().preloadMusic("music/hall_music1.mp3");
            break;
        case 70:
            engine::SpriteFrameCache::get().addSheet("hall/gamehall1.plist",
                                                     "hall/gamehall1.pvr.ccz");
            break;
        case 72:
            loadHallFishAnimations();
            break;
        case 73:
            loadGullAnimation();
            break;
        default:
            break;
    }
}

std::vector<std::string> LoadRes1::stepTextures() const { return {"hall/gamehall1.pvr.ccz"}; }

bool LoadRes1::leave() {
    if (!SceneFlow::go(Screen::GameHallLayer)) return false;
    // The hall is loaded: the fishing pictures would only hold memory until the next room, whose
    // loading screen loads them again.
    StaticFunc::removeSouce(2);
    // The water's ripples are the fishing scene's too (their loading step builds them again).
    engine::AnimationCache::get().remove("shuibo");
    engine::SpriteFrameCache::get().removeSheet("scene/waves.plist");
    engine::TextureCache::get().release("scene/waves.zeq");
    StaticFunc::playMusic(0);
    return true;
}

}  // namespace reef
