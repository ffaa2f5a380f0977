#include "hall/unlock_layer.h"

#include <algorithm>
#include <cmath>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/particle_system.h"
#include "hall/hall_art.h"
#include "shop/shop.h"

namespace reef {

engine::Ptr<UnLockLayer> UnLockLayer::create(int kind) {
    auto layer = engine::make<UnLockLayer>();
    layer->init(kind);
    return layer;
}

void UnLockLayer::init(int kind) {
    auto& d = engine::Director::get();
    visible_ = d.visibleSize();
    const float w = visible_.width, h = visible_.height;
    fillVisibleArea();
    kind_ = kind;
    selected_ = -1;
    busy_ = false;
    StaticFunc::isPause = true;

    addChild(engine::LayerColor::create({0, 0, 0, 150}));

    bg_ = hall::picture("common_bottom.png");
    bg_->setPosition(w / 2, h / 2 - 20);
    bg_->setHeightShare(0.5f);
    bg_->setScale(0.1f);
    bg_->runAction(engine::sequence({engine::scaleTo(0.2f, 1.05f), engine::scaleTo(0.1f, 1.0f)}));
    addChild(bg_);
    const engine::Size bs = bg_->contentSize();

    auto frame = hall::picture("common_kuang.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(bs.width / 2, 12);
    bg_->addChild(frame, 100);
    auto shine = engine::ParticleSystem::create("zm_huang2.plist");
    shine->setPosition(387, 440);
    shine->setAutoRemoveOnFinish(true);
    frame->addChild(shine);
    auto title = hall::picture("vip_title_name.png");
    title->setPosition(387, 440);
    frame->addChild(title);
    auto close =
        hall::button("common_exit.png", "common_exit.png", [this](engine::MenuItem&) { exit(); });
    close->setPosition(764, 402);
    close->setName(std::string(engine::FocusWalk::kCloseButton));
    frame->addChild(hall::menuOf(close));

    openRooms(0);
}

void UnLockLayer::openRooms(float) {
    strip_ = engine::Node::create();
    strip_->setAnchorPoint({0, 0});
    strip_->setPosition(0, 0);
    strip_->setContentSize({2400, kCellHeight});
    scroll_ = engine::ScrollView::create({680, kCellHeight}, strip_);
    scroll_->setDirection(engine::ScrollView::Direction::Horizontal);
    scroll_->setFocusScrolling(true);  // a gamepad reaches the levels past the window
    scroll_->setAnchorPoint({0.5f, 0.5f});
    const engine::Size bs = bg_->contentSize();
    scroll_->setPosition(bs.width / 2, bs.height / 2);
    bg_->addChild(scroll_, 10);

    const int m = StaticFunc::getFileData("maxpao.txt");
    const int s = m <= 2 ? 0 : std::min(m - 2, 11);
    strip_->runAction(engine::moveBy(0.25f + 0.05f * static_cast<float>(s),
                                     {-kCellWidth * static_cast<float>(s), 0}));
    for (int i = 0; i < UnlockRoom::kLevels; ++i) {
        auto card = UnlockRoom::create(i + 1);
        card->setPosition((static_cast<float>(i) + 0.5f) * kCellWidth, kCellHeight * 0.6f);
        card->setFocusable(true, kCell);  // a gamepad's A buys as a tap does
        strip_->addChild(card);
        cards_[static_cast<std::size_t>(i)] = card;
    }

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    listener->modal = true;
    listener->onBegan = [this](const engine::Touch& t) { return touchBegan(t); };
    listener->onEnded = [this](const engine::Touch& t) { touchEnded(t); };
    engine::Director::get().touches().addListener(listener, this);
}

bool UnLockLayer::touchBegan(const engine::Touch& touch) {
    StaticFunc::buttonSound();
    began_ = touch.location;
    const float y = touch.location.y;
    if (y > visible_.height / 2 - 175 && y < visible_.height / 2 + 175) {
        for (int i = 0; i < UnlockRoom::kLevels; ++i) {
            if (kCell.contains(card(i)->convertToNodeSpace(touch.location))) {
                selected_ = i;
                card(i)->setCardScale(1.05f);
                break;
            }
        }
    }
    return true;
}

void UnLockLayer::touchEnded(const engine::Touch& touch) {
    ended_ = touch.location;
    if (selected_ < 0) return;
    card(selected_)->setCardScale(1);
    // Tells a tap from a scroll by horizontal travel alone: 7 units still buy, 8 do not. The
    // card's size and the selection are restored either way, so a drag or a touch during busy_
    // leaves nothing selected.
    if (std::fabs(ended_.x - began_.x) < kTapSlop && !busy_) unlock(selected_);
    selected_ = -1;
}

void UnLockLayer::unlock(int index) {
    const int maxpao = StaticFunc::getFileData("maxpao.txt");
    if (index == maxpao) {
        busy_ = true;
        UnlockRoom* c = card(index);
        const int diamonds = StaticFunc::getFileData("nengLiang.txt");
        if (diamonds < c->getCustZuan()) {
            if (engine::Node* popup = hall::notice(*this, "gamehall_zuanshi_low", 3)) {
                if (engine::Node* pbg = popup->getChildByTag(1)) {
                    const engine::Size ps = pbg->contentSize();
                    auto ok = hall::button("common_queding.png", "common_queding_d.png",
                                           [this](engine::MenuItem&) {
                                               engine::Node* host = parent();
                                               if (!host) return;
                                               if (auto shop = Shop::create(1))
                                                   host->addChild(shop, 1000);
                                           });
                    ok->setPosition(ps.width * 0.5f, ps.height * 0.18f);
                    pbg->addChild(hall::menuOf(ok), 100);
                }
            }
            busy_ = false;
            return;
        }
        // The diamonds and the level change in one journal entry.
        StaticFunc::setFileData("nengLiang.txt", diamonds - c->getCustZuan(),
                                CoinCause::CannonUnlock, {{"maxpao.txt", maxpao + 1}});
        auto& events = engine::Director::get().events();
        if (kind_ == 2)
            events.dispatch("NENGLIANG", "0");
        else
            events.dispatch("HALLZUANSHI");
        c->unlock();
        scheduleOnce([this](float dt) { quShengji(dt); }, 0.5f, "quShengji");
    } else if (maxpao < index) {
        hall::notice(*this, "jiesuo_dide");
    }
}

void UnLockLayer::quShengji(float) {
    hall::notice(*this, "jiesuo_tishi1");
    auto burst = engine::ParticleSystem::create("bossdie.plist");
    burst->setPosition(visible_.width / 2, visible_.height / 2);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 1000);
    StaticFunc::playSound("music/shengji.");
    // Moves by one card width, which brings the following level to the place of the one just
    // bought.
    strip_->runAction(engine::moveBy(0.25f, {-kCellWidth, 0}));
    // Only now may the next tap buy; until here touchEnded ignores taps on cards.
    busy_ = false;
}

void UnLockLayer::exit() {
    StaticFunc::buttonSound();
    StaticFunc::isPause = false;
    removeFromParent();
}

}  // namespace reef
