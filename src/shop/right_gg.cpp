/*
 * Shows the announcement held in the settings store, or a waiting sentence while gonggao_version
 * is 0. setup builds the frame and the box first, since every label is placed inside the box, then
 * reads the stored title and content and gives each piece of the content its own label.
 */
#include "shop/right_gg.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/static_func.h"
#include "engine/res/settings.h"
#include "engine/ui/label.h"
#include "shop/panel_art.h"

namespace reef {
namespace {

engine::Ptr<engine::Label> line(std::string_view text, float size) {
    auto label = engine::Label::create(text, "Arail", size, {}, engine::TextHAlignment::Center,
                                       engine::TextVAlignment::Top);
    label->setColor(shop::kTextColor);
    return label;
}

}  // namespace

engine::Ptr<RightGG> RightGG::create(int) {
    auto panel = engine::make<RightGG>();
    panel->setup();
    return panel;
}

void RightGG::setup() {
    const shop::PanelFrame frame = shop::buildFrame(*this, "title_gg.png", [this] { exit(); });
    box_ = shop::addBox(*frame.background, {495, 220});
    shop::claimTouches(*this);

    const auto& settings = engine::Settings::get();
    const engine::Size size = box_->contentSize();
    if (settings.getInt("gonggao_version") == 0) {
        auto waiting = line(shop::text("tishi_qidai"), 24);
        waiting->setPosition(225, 180);
        box_->addChild(std::move(waiting));
        return;
    }
    auto title = line(settings.getString("gg_title"), 24);
    title->setPosition(size.width * 0.5f, size.height * 0.9f);
    box_->addChild(std::move(title));

    // The non-empty pieces between '#', shown one after the other (at most one more than '#'s).
    const std::string content = settings.getString("gg_content");
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // With "A##B" the first pass takes A and moves start to 2, the second finds '#' right there
    // and skips the empty piece, and the third takes B and moves start to 5, past the size of 4,
    // which ends the loop.
    while (start <= content.size()) {
        std::size_t end = content.find('#', start);
        if (end == std::string::npos) end = content.size();
        if (end > start) pieces.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        auto body = line(pieces[j], 18);
        // Anchored at the left edge, so that pieces of different lengths line up. The first sits
        // at 0.75 of the box height and each next one 0.08 lower, the third at 0.59.
        body->setAnchorPoint({0, 0.5f});
        body->setPosition(size.width * 0.08f,
                          static_cast<float>(size.height * (0.75 - 0.08 * static_cast<double>(j))));
        box_->addChild(std::move(body), 1000);
    }
}

void RightGG::exit() {
    StaticFunc::buttonSound();
    removeFromParent(true);
}

}  // namespace reef
