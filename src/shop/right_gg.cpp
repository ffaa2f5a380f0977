#include "shop/right_gg.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/static_func.h"
#include "engine/res/settings.h"
#include "engine/ui/label.h"
#include "shop/panel_art.h"

namespace reef {
namespace {

constexpr float kTextShare = 0.84f;                    // of the box's width
constexpr float kBodyTop = 0.8f, kBodyBottom = 0.06f;  // of the box's height
constexpr float kParagraphGap = 6;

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
    // The title has room for one line; a longer one ends in "…".
    const float width = size.width * kTextShare;
    auto title = engine::Label::create(settings.getString("gg_title"), "Arail", 24, {width, 0},
                                       engine::TextHAlignment::Center);
    title->setMaxLines(1);
    title->setColor(shop::kTextColor);
    title->setPosition(size.width * 0.5f, size.height * 0.9f);
    box_->addChild(std::move(title));

    // The non-empty pieces between '#', each a paragraph that wraps at the box's width, one under
    // the other; when they are taller than the box they scroll.
    const std::string content = settings.getString("gg_content");
    std::vector<engine::Ptr<engine::Label>> paragraphs;
    float height = 0;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find('#', start);
        if (end == std::string::npos) end = content.size();
        if (end > start) {
            auto body =
                engine::Label::create(content.substr(start, end - start), "Arail", 18, {width, 0});
            body->setColor(shop::kTextColor);
            body->setAnchorPoint({0, 1});
            height += body->contentSize().height + (paragraphs.empty() ? 0 : kParagraphGap);
            paragraphs.push_back(std::move(body));
        }
        start = end + 1;
    }
    if (paragraphs.empty()) return;
    const engine::Size view{width, size.height * (kBodyTop - kBodyBottom)};
    const float total = std::max(view.height, height);
    auto column = engine::Node::create();
    column->setContentSize({width, total});
    float y = total;
    for (auto& body : paragraphs) {
        body->setPosition(0, y);
        y -= body->contentSize().height + kParagraphGap;
        column->addChild(std::move(body));
    }
    body_ = engine::ScrollView::create(view, column);
    body_->setDirection(engine::ScrollView::Direction::Vertical);
    body_->setFocusScrolling(true);  // the d-pad scrolls it
    body_->setPosition(size.width * (1 - kTextShare) / 2, size.height * kBodyBottom);
    body_->setContentOffset({0, view.height - total});  // the first lines show first
    box_->addChild(body_, 1000);
}

void RightGG::exit() {
    StaticFunc::buttonSound();
    removeFromParent(true);
}

}  // namespace reef
