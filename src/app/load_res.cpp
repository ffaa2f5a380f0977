/*
 * Carries out the numbered loading steps in front of the fishing scene; the base screen's timer
 * hands runStep one count per tick. The first 63 counts each take one slot of the sound list,
 * later ones fill the shared music, sheet, animation and texture caches, and counts without a case
 * pass idle. The sheet steps come before the animation steps because animations are built from
 * frames looked up in the sprite-frame cache. stepTextures and prefetchData announce work that
 * runStep does later, so they have to change along with it.
 */
#include "app/load_res.h"

#include <string>

#include "app/preload_animations.h"
#include "app/preload_sounds.h"
#include "core/scene_flow.h"
#include "core/static_func.h"
#include "engine/io/audio.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"
#include "track/track_prefetch.h"

namespace reef {

engine::Ptr<engine::Scene> LoadRes::scene() {
    auto s = engine::Scene::create();
    s->addChild(create());
    return s;
}

engine::Ptr<LoadRes> LoadRes::create() {
    auto layer = engine::make<LoadRes>();
    layer->init();
    return layer;
}

void LoadRes::runStep(int c) {
    auto& frames = engine::SpriteFrameCache::get();
    auto& textures = engine::TextureCache::get();
    // Count 1 takes entry 0 and count 63 takes entry 62. The return keeps these counts away from
    // the switch, so a case below 64 would never be reached.
    if (c >= 1 && c <= kFishingSoundCount) {
        if (c == 2) StaticFunc::stopMusic();
        preloadStoredSound(fishingSounds()[static_cast<std::size_t>(c - 1)]);
        return;
    }
    switch (c) {
        case 64:
            for (int n = 1; n <= 5; ++n) {
                engine::Audio::get().preloadMusic("music/scene_music" + std::to_string(n) + ".mp3");
            }
            break;
        case 65:
            frames.addSheet("scene/waves.plist", "scene/waves.zeq");
            break;
        case 68:
            frames.addSheet("scene/scene2.plist", "scene/scene2.zeq");
            break;
        case 69:
            frames.addSheet("scene/fishlist.plist", "scene/fishlist.zeq");
            break;
        case 70:
            frames.addSheet("scene/scene1.plist", "scene/scene1.zeq");
            break;
        case 71:
            frames.addSheet("scene/scene0.plist", "scene/scene0.pvr.ccz");
            break;
        case 72:
            loadWaveAnimations();
            break;
        case 73:
            loadBombAnimation();
            break;
        case 74:
            loadBurstAnimation();
            break;
        case 75:
            loadSkyFireAnimation();
            break;
        case 76:
            loadFishAnimations();
            break;
        case 77:
            FishTrack::LoadAllTrackData();
            requireScriptStore();
            FishLineup::LoadAllFishLieupData();
            break;
        case 79:
            textures.load("scene/jinneg_huo_bg.zeq");
            break;
        // Subtracting 79 turns counts 80, 81 and 82 into map1, map2 and map3.
        case 80:
        case 81:
        case 82:
            textures.load("scene/map" + std::to_string(c - 79) + ".zeq");
            break;
        default:
            break;
    }
}

// The paths must match those in runStep exactly: a different spelling would decode a picture ahead
// that no step asks for.
std::vector<std::string> LoadRes::stepTextures() const {
    return {"scene/waves.zeq",  "scene/scene2.zeq",     "scene/fishlist.zeq",
            "scene/scene1.zeq", "scene/scene0.pvr.ccz", "scene/jinneg_huo_bg.zeq",
            "scene/map1.zeq",   "scene/map2.zeq",       "scene/map3.zeq"};
}

// The track stores that the movement-data step will fill (it leaves filled ones alone).
void LoadRes::prefetchData() {
    // Stores that already hold tracks are left out, so when all three are filled the list passed
    // on is empty.
    std::vector<std::string> stores;
    if (FishTrack::m_mapVcSmallTrackPoint.empty()) stores.emplace_back("small");
    if (FishTrack::m_mapVcBigTrackPoint.empty()) stores.emplace_back("big");
    if (FishTrack::m_mapVcTaskTrackPoint.empty()) stores.emplace_back("task");
    TrackPrefetch::start(stores);
}

// The result goes back to loadRes, which drops this screen's children only on true.
bool LoadRes::leave() { return SceneFlow::go(Screen::HelloWorld); }

}  // namespace reef
