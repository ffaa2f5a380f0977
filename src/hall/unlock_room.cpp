/*
 * Draws one cannon card as a single frame sprite that carries all other parts, so scaling the
 * frame scales the whole card. init compares the level with maxpao.txt once to choose the owned or
 * the locked look. unlock later changes only this card's look and state; payment and the record
 * are the caller's task.
 */
#include "hall/unlock_room.h"

#include <string>

#include "core/static_func.h"
#include "engine/core/actions.h"
#include "hall/hall_art.h"

namespace reef {

engine::Ptr<UnlockRoom> UnlockRoom::create(int level) {
    auto card = engine::make<UnlockRoom>();
    card->init(level);
    return card;
}

void UnlockRoom::init(int level) {
    kind_ = level;
    locked_ = true;
    // The tables start at 0, so level 5 reads entry 4, a price of 5. The index is not checked,
    // which makes 1 to 15 a precondition.
    price_ = kPrice[static_cast<std::size_t>(level - 1)];

    frame_ = hall::picture("common_jiesuo_kuang.png");
    frame_->setScale(0.1f);
    frame_->runAction(
        engine::sequence({engine::scaleTo(0.2f, 1.05f), engine::scaleTo(0.1f, 1.0f)}));
    addChild(frame_, 0, kFrameTag);

    // Three levels share a name picture: levels 1 to 3 give 1, levels 4 to 6 give 2, and level 15
    // gives 5.
    name_ = hall::picture(hall::named("vip_pao_name_%d.png", (level + 2) / 3));
    name_->setPosition(77, 190);
    frame_->addChild(name_);
    cannon_ = hall::picture(hall::named("pao%d.png", level));
    cannon_->setPosition(77, 120);
    frame_->addChild(cannon_, 0, kCannonTag);
    lock_ = hall::picture("common_suo.png");
    lock_->setPosition(77, 120);
    lock_->setScale(0.6f);
    frame_->addChild(lock_, 0, kLockTag);
    value_ = engine::DigitLabel::create(std::to_string(kValue[static_cast<std::size_t>(level - 1)]),
                                        "img/fengshunum.png", 11, 17);
    value_->setAnchorPoint({0.5f, 0.5f});
    value_->setPosition(77, 62);
    frame_->addChild(value_, 0, kValueTag);

    // maxpao.txt holds the highest owned level: with 4, cards 1 to 4 are owned and card 5 still
    // shows its price.
    if (StaticFunc::getFileData("maxpao.txt") < level) {
        button_ = hall::picture("button_jiesuo.png");
        button_->setPosition(77, -43);
        frame_->addChild(button_, 0, kButtonTag);
        priceLabel_ =
            engine::DigitLabel::create(std::to_string(price_), "img/atlas_blue.png", 32, 40);
        priceLabel_->setAnchorPoint({0, 0.5f});
        priceLabel_->setPosition(70, 36);
        priceLabel_->setScale(0.5f);
        button_->addChild(priceLabel_);
        setCardColor({160, 160, 160});
    } else {
        locked_ = false;
        lock_->setVisible(false);
        button_ = hall::picture("button_jiesuo_d.png");
        button_->setPosition(77, -43);
        frame_->addChild(button_, 0, kButtonTag);
    }
}

void UnlockRoom::unlock() {
    // The callback comes last in the sequence, so the new look appears after half a second, while
    // locked_ changes at once.
    cannon_->runAction(engine::sequence({
        engine::scaleTo(0.25f, 1.5f),
        engine::scaleTo(0.25f, 1.0f),
        engine::call([this] {
            setCardColor({255, 255, 255});
            lock_->setVisible(false);
            button_->setSpriteFrame("button_jiesuo_d.png");
            // A card that was owned when it was built has no price label.
            if (priceLabel_) priceLabel_->setVisible(false);
        }),
    }));
    locked_ = false;
}

// The lock and the button are left out and keep their own colours on a grey card.
void UnlockRoom::setCardColor(engine::Color3B c) {
    frame_->setColor(c);
    name_->setColor(c);
    cannon_->setColor(c);
    value_->setColor(c);
}

void UnlockRoom::setCardScale(float s) { frame_->setScale(s); }

}  // namespace reef
