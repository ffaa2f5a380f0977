/*
 * Shows a fixed page of text whose layout lives in one table. setup builds the frame and the box,
 * then turns each table row into a label on that box, so a line is added or moved by editing the
 * table alone.
 */
#include "shop/right_gy.h"

#include "core/static_func.h"
#include "engine/ui/label.h"
#include "shop/panel_art.h"

namespace reef {
namespace {

// One line of the page: its key in the text table, its font size, and the point in the box where
// the middle of its left edge goes.
struct AboutLine {
    const char* key;
    float size;
    engine::Vec2 at;
};

constexpr AboutLine kLines[] = {
    {"gg_content1", 13, {40, 320}}, {"gg_content11", 13, {40, 300}},
    {"gg_content2", 13, {40, 280}}, {"gg_content22", 13, {40, 260}},
    {"gg_content3", 13, {40, 240}}, {"gg_content4", 18, {40, 140}},
    {"gg_content5", 18, {40, 110}}, {"gg_content6", 18, {40, 80}},
    {"gg_content7", 18, {40, 50}},
};

}  // namespace

engine::Ptr<RightGY> RightGY::create(int) {
    auto panel = engine::make<RightGY>();
    panel->setup();
    return panel;
}

void RightGY::setup() {
    const shop::PanelFrame frame = shop::buildFrame(*this, "title_gy.png", [this] { exit(); });
    box_ = shop::addBox(*frame.background, {495, 220});
    shop::claimTouches(*this);
    for (const AboutLine& l : kLines) {
        auto label =
            engine::Label::create(shop::text(l.key), "Arail", l.size, {},
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Top);
        label->setColor(shop::kTextColor);
        // The positions in the table count from this anchor; another one would shift lines by
        // amounts that depend on their length.
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(l.at);
        box_->addChild(std::move(label));
    }
}

void RightGY::exit() {
    StaticFunc::buttonSound();
    removeFromParent(true);
}

}  // namespace reef
