#include "shop/panel_art.h"

#include <algorithm>
#include <cstdio>

#include "core/game_data.h"
#include "core/static_func.h"
#include "core/texts.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/particle_system.h"
#include "shop/gongxi.h"

namespace reef::shop {

engine::Ptr<engine::Sprite> picture(std::string_view name) {
    if (engine::SpriteFrameCache::get().has(name)) return engine::Sprite::createWithFrame(name);
    return engine::Sprite::create(name);
}

engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     std::function<void()> onTap) {
    // The handler is moved into the item's own callback, so it lives as long as that callback. A
    // null onTap gives a button that can be pressed but does nothing.
    return engine::MenuItem::create(picture(normal), picture(pressed), nullptr,
                                    [onTap = std::move(onTap)](engine::MenuItem&) {
                                        if (onTap) onTap();
                                    });
}

engine::Ptr<engine::MenuItem> button(std::string_view normal, std::string_view pressed,
                                     std::string_view disabled,
                                     engine::MenuItem::Handler onActivate) {
    return engine::MenuItem::create(picture(normal), picture(pressed),
                                    disabled.empty() ? nullptr : picture(disabled),
                                    std::move(onActivate));
}

engine::Ptr<engine::Menu> menuOf(std::vector<engine::Ptr<engine::MenuItem>> items) {
    auto menu = engine::Menu::create(std::move(items));
    menu->setPosition(0, 0);
    return menu;
}

engine::Ptr<engine::Menu> menuOf(engine::Ptr<engine::MenuItem> item) {
    return menuOf(std::vector{std::move(item)});
}

engine::Ptr<engine::DigitLabel> digits(std::string_view text, std::string_view font, int glyphWidth,
                                       int glyphHeight) {
    return engine::DigitLabel::create(text, font, glyphWidth, glyphHeight, '0');
}

std::string text(std::string_view key) { return reef::text(key); }

std::string withNumber(std::string_view textWithPlaceholder, int n) {
    return fillNumbers(textWithPlaceholder, {n});
}

std::string named(std::string_view fmt, int n) {
    std::string out(fmt);
    if (const auto at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(n));
    return out;
}

engine::Node& caption(engine::Node& on, std::string_view words, float size, engine::Color3B colour,
                      engine::Vec2 at, engine::Vec2 anchor, float width) {
    auto label = engine::Label::create(words, "Arail", size, {width, 0});
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    // The reference is taken before the label is moved into `on`; it is valid only while the label
    // exists.
    engine::Node& placed = *label;
    on.addChild(std::move(label), 3);
    return placed;
}

engine::Node* notice(engine::Node& parent, std::string_view message, int kind) {
    auto popup = Gongxi::create(message, kind);
    engine::Node* raw = popup.get();
    parent.addChild(std::move(popup), 1000);
    return raw;
}

engine::Node* effect(engine::Node& parent, std::string_view plist, engine::Vec2 at, int z,
                     float scale) {
    auto particles = engine::ParticleSystem::create(plist);
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    particles->setScale(scale);
    engine::Node* raw = particles.get();
    parent.addChild(std::move(particles), z);
    return raw;
}

engine::Vec2 visibleCentre() {
    const auto& d = engine::Director::get();
    const engine::Size size = d.visibleSize();
    // The origin is added because the visible area need not start at (0, 0).
    return d.visibleOrigin() + engine::Vec2{size.width * 0.5f, size.height * 0.5f};
}

namespace {

// Holds a panel's background at the visible centre, scaled to fit the visible height.
class PanelFit : public engine::Node {
  public:
    PanelFit() { fit(engine::Director::get().visibleSize()); }

  private:
    void visibleSizeChanged(engine::Size, engine::Size to) override { fit(to); }

    void fit(engine::Size visible) {
        // The panel reaches this far from the background's centre: the title and the pictures
        // some panels stand above the frame reach higher than the frame's bottom edge reaches
        // down.
        constexpr float kAbove = 265, kBelow = 235, kMargin = 4;
        const float s = std::min(1.0f, (visible.height - 2 * kMargin) / (kAbove + kBelow + 2 * 20));
        setScale(s);
        setPosition(visible.width * 0.5f, visible.height * 0.5f - 20 * s);
    }
};

}  // namespace

engine::Ptr<engine::Sprite> frameBackground(engine::Node& panel) {
    auto holder = engine::make<PanelFit>();
    auto bg = picture("common_bottom.png");
    holder->addChild(bg);
    panel.addChild(std::move(holder));
    return bg;
}

engine::Vec2 atFullSize(const engine::Node& background, engine::Vec2 world) {
    const engine::Vec2 centre = background.convertToWorldSpaceAR({0, 0});
    const float s = background.scale() * (background.parent() ? background.parent()->scale() : 1);
    return s > 0 ? centre + (world - centre) / s : world;
}

engine::Ptr<engine::Sprite> frameBorder(const engine::Node& background) {
    auto frame = picture("common_kuang.png");
    frame->setAnchorPoint({0.5f, 0.0f});
    frame->setPosition(background.contentSize().width * 0.5f, 12);
    return frame;
}

engine::Ptr<engine::Menu> closeMenu(std::function<void()> onClose) {
    auto close = button("common_exit.png", "common_exit.png", std::move(onClose));
    close->setPosition(764, 402);
    close->setName(std::string(engine::FocusWalk::kCloseButton));
    return menuOf(std::move(close));
}

engine::Ptr<engine::Sprite> frameTitle(std::string_view title) {
    auto caption = picture(title);
    caption->setPosition(387, 440);
    return caption;
}

engine::Ptr<engine::Node> titleShine() {
    // Uses the same position as frameTitle(), so the two have to be moved together.
    auto shine = engine::ParticleSystem::create("zm_huang2.plist");
    shine->setPosition(387, 440);
    shine->setAutoRemoveOnFinish(true);
    return shine;
}

PanelFrame buildFrame(engine::Node& panel, std::string_view title, std::function<void()> onClose) {
    panel.addChild(engine::LayerColor::create({0, 0, 0, 150}));
    auto bg = frameBackground(panel);
    auto frame = frameBorder(*bg);
    frame->addChild(closeMenu(std::move(onClose)));
    frame->addChild(frameTitle(title));

    PanelFrame out{bg.get(), frame.get()};
    bg->addChild(std::move(frame), 100);
    return out;
}

void popIn(engine::Node& node) {
    // The present scale is taken as the final one, so a background shrunk to fit ends at its
    // fitted size: 0.8 runs 0.08, 0.84, 0.8. Call this only while the node stands at its final
    // scale; during a running pop-in it would take a passing value as the target.
    const float s = node.scale();
    node.setScale(0.1f * s);
    node.runAction(engine::sequence({engine::scaleTo(0.2f, 1.05f * s), engine::scaleTo(0.1f, s)}));
}

engine::Node* addBox(engine::Node& background, engine::Vec2 boxAt) {
    auto lady = picture("common_meinv.png");
    lady->setAnchorPoint({0, 0});
    lady->setPosition(30, 15);
    background.addChild(std::move(lady), 99);
    auto box = picture("common_tm_kuang.png");
    box->setPosition(boxAt);
    // Callers place their own content on the box, so it is the box and not the picture that is
    // returned.
    engine::Node* raw = box.get();
    background.addChild(std::move(box), 99);
    return raw;
}

// Both callbacks are optional. A touch is claimed even when `began` is null, since the listener's
// onBegan returns true either way; `ended` gets the place where the finger was lifted, so a caller
// that needs the distance has to remember the start itself.
void claimTouches(engine::Node& panel, std::function<void(engine::Vec2)> began,
                  std::function<void(engine::Vec2)> ended) {
    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [began = std::move(began)](const engine::Touch& t) {
        if (began) began(t.location);
        return true;
    };
    listener->onEnded = [ended = std::move(ended)](const engine::Touch& t) {
        if (ended) ended(t.location);
    };
    // The listener is registered for the panel, not for the background or the frame.
    engine::Director::get().touches().addListener(listener, &panel);
}

}  // namespace reef::shop
