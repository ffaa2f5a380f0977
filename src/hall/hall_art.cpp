#include "hall/hall_art.h"

#include "core/game_data.h"
#include "core/texts.h"
#include "engine/res/sprite_frame_cache.h"
#include "shop/gongxi.h"

namespace reef::hall {

engine::Ptr<engine::Sprite> picture(std::string_view name) {
    if (engine::SpriteFrameCache::get().has(name)) return engine::Sprite::createWithFrame(name);
    return engine::Sprite::create(name);
}

engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     engine::MenuItem::Handler onActivate) {
    return engine::MenuItem::create(picture(normal), picture(pressed), nullptr,
                                    std::move(onActivate));
}

engine::Ptr<engine::Menu> menuOf(engine::Ptr<engine::MenuItem> item) {
    auto menu = engine::Menu::create({std::move(item)});
    menu->setPosition(0, 0);
    return menu;
}

std::string text(std::string_view key) { return reef::text(key); }

std::string withNumber(std::string_view textWithPlaceholder, int number) {
    return fillNumbers(textWithPlaceholder, {number});
}

std::string named(std::string_view fmt, int n) {
    std::string out(fmt);
    if (const auto at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(n));
    return out;
}

engine::Node* notice(engine::Node& parent, std::string_view key, int kind) {
    auto popup = Gongxi::create(text(key), kind);
    if (!popup) return nullptr;
    // The pointer is taken before the popup is handed to the parent; it does not own the popup, so
    // it must not be used once the popup is gone.
    engine::Node* raw = popup.get();
    parent.addChild(popup, 1000);
    return raw;
}

}  // namespace reef::hall
