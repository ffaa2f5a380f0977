/*
 * Handles the three lifecycle calls without state of its own: launch builds the splash, background
 * pauses the director and foreground resumes it.
 */
#include "app/app_delegate.h"

#include "app/logo_layer.h"
#include "core/sound_levels.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/res/settings.h"

namespace reef {

engine::Ptr<engine::Scene> AppDelegate::applicationDidFinishLaunching() {
    // Runs before the splash is built, so anything that scene plays starts at these levels.
    SoundLevels::apply();
    auto splash = LogoLayer::scene();
    // The runtime's frame figures name the screen they were taken on.
    splash->setName("LogoLayer");
    return splash;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& director = engine::Director::get();
    director.setPaused(true);
    director.events().dispatch("CONTROL_CANCEL");
    StaticFunc::baidu_update();
}

void AppDelegate::applicationWillEnterForeground() {
    auto& director = engine::Director::get();
    director.setPaused(false);
    const auto& settings = engine::Settings::get();
    // Either flag at 1 is enough, and both together still send one event.
    if (settings.getInt("deng_flag") == 1 || settings.getInt("deng_flag1") == 1) {
        director.events().dispatch("HALLMONEY");
    }
}

}  // namespace reef
