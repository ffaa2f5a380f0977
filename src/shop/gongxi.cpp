/*
 * Builds the popup in setup and closes it through exit, which both a tap and the timer reach. The
 * text is cut into pieces at '#', and lineTop places each piece on the background. closing_ guards
 * the way out, because a tap and the timer can both ask for it.
 */
#include "shop/gongxi.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace reef {

namespace {

// The pieces between '#' that hold text; empty pieces (separators side by side, or at either
// end) give no line.
std::vector<std::string_view> textPieces(std::string_view text) {
    // The pieces are views into the caller's text and hold no copy, so they must not outlive it.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // After the last piece, start is size + 1 and the loop ends. "a##b" gives "a" and "b"; an
    // empty text takes one turn and gives nothing.
    while (start <= text.size()) {
        std::size_t end = text.find('#', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

engine::Ptr<Gongxi> Gongxi::create(std::string_view text, int kind) {
    auto popup = engine::make<Gongxi>();
    popup->setup(text, kind);
    return popup;
}

float Gongxi::lineTop(int kind, int hashes, int j) {
    const int b = (hashes - 1) / 2;  // C division: 0 for 0, 1 or 2 separators
    const double base = kind == 1 ? 0.5 : 0.55;
    // Each line sits a tenth of the height below the one before, and b lifts the block for longer
    // texts. With kind 3 and 3 separators, b is 1 and the lines start at 0.65, 0.55, 0.45 and
    // 0.35.
    return static_cast<float>(base + 0.1 * b - 0.1 * j);
}

void Gongxi::setup(std::string_view text, int kind) {
    kind_ = kind;
    screen_ = engine::Director::get().visibleSize();
    // A full-screen layer that scales about the screen centre.
    fillVisibleArea();
    setAnchorPoint({0.5f, 0.5f});
    setPosition(screen_.width * 0.5f, screen_.height * 0.5f);
    setHeightShare(0.5f);
    setScale(0.1f);
    runAction(engine::sequence({engine::scaleTo(0.2f, 1.05f), engine::scaleTo(0.1f, 1.0f)}));

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [this](const engine::Touch& t) {
        // A popup its screen has hidden lets the tap through to what the player sees.
        for (const engine::Node* n = this; n; n = n->parent())
            if (!n->isVisible()) return false;
        touchBegan_ = t.location;
        return true;
    };
    listener->onEnded = [this](const engine::Touch& t) {
        // Only x is compared, so a straight vertical swipe counts as a tap too. Kind 2 takes the
        // touch but stays open.
        if (std::fabs(t.location.x - touchBegan_.x) < kTapSlop && kind_ != 2) exit();
    };
    engine::Director::get().touches().addListener(listener, this);

    auto bg = engine::Sprite::createWithFrame("common_tishi_bg.png");
    bg->setPosition(screen_.width * 0.5f, screen_.height * 0.5f);
    bg->setHeightShare(0.5f);
    addChild(bg, 10, kBackgroundTag);

    // Each '#' counts here, even one that yields no line: "a###b" of kind 1 has two lines, at 0.6
    // and 0.5, as if there were four.
    int hashes = 0;
    for (char c : text) hashes += c == '#' ? 1 : 0;
    const engine::Size bgSize = bg->contentSize();
    const auto pieces = textPieces(text);
    for (int j = 0; j <= hashes && j < static_cast<int>(pieces.size()); ++j) {
        auto line =
            engine::Label::create(pieces[static_cast<std::size_t>(j)], "Arail", 30, {},
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Top);
        line->setColor({100, 200, 100});
        line->setAnchorPoint({0.5f, 1.0f});
        line->setPosition(bgSize.width * 0.5f, bgSize.height * lineTop(kind, hashes, j));
        bg->addChild(line, 1000);
    }

    if (kind != 2) {
        // The name is the key by which exit cancels this timer, so both strings must match.
        scheduleOnce([this](float dt) { gongxiCD(dt); }, kLifetime, "gongxiCD");
    }
}

void Gongxi::gongxiCD(float) { exit(); }

void Gongxi::exit() {
    if (closing_) return;
    closing_ = true;
    unschedule("gongxiCD");
    stopAllActions();  // a close during the entry animation starts from where it stands
    // The removal is the last step, so the popup stays in the tree for another 0.3 s after the
    // call.
    runAction(engine::sequence(
        {engine::scaleTo(0.1f, 1.05f), engine::scaleTo(0.2f, 0.1f), engine::removeSelf()}));
}

}  // namespace reef
