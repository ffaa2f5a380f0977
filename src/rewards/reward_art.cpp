#include "rewards/reward_art.h"

#include "core/game_data.h"
#include "engine/core/director.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/particle_system.h"
#include "shop/gongxi.h"

namespace reef::rewards {

engine::Ptr<engine::Sprite> picture(std::string_view name) {
    if (engine::SpriteFrameCache::get().has(name)) return engine::Sprite::createWithFrame(name);
    return engine::Sprite::create(name);
}

engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     std::string_view disabled,
                                     engine::MenuItem::Handler onActivate) {
    return engine::MenuItem::create(picture(normal), picture(pressed),
                                    disabled.empty() ? nullptr : picture(disabled),
                                    std::move(onActivate));
}

engine::Ptr<engine::Menu> menuOf(engine::Ptr<engine::MenuItem> item) {
    auto menu = engine::Menu::create({std::move(item)});
    menu->setPosition(0, 0);
    return menu;
}

std::string text(std::string_view key) { return GameData::sharedGameData().stringFromKey(key); }

std::string withNumber(std::string_view textWithPlaceholder, int number) {
    std::string out(textWithPlaceholder);
    if (const auto at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(number));
    return out;
}

std::string named(std::string_view fmt, int n) { return withNumber(fmt, n); }

engine::Node* notice(engine::Node& parent, std::string_view message, int kind) {
    auto popup = Gongxi::create(message, kind);
    if (!popup) return nullptr;
    engine::Node* raw = popup.get();
    parent.addChild(std::move(popup), kPopupZ);
    return raw;
}

void payoutBurst(engine::Node& parent) {
    const engine::Size visible = engine::Director::get().visibleSize();
    auto burst = engine::ParticleSystem::create("bossdie.plist");
    burst->setPosition(visible.width / 2, visible.height / 2);
    burst->setScale(1.5f);
    burst->setAutoRemoveOnFinish(true);
    parent.addChild(std::move(burst), kPopupZ);
}

}  // namespace reef::rewards
