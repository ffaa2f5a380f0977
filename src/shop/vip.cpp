/*
 * Fills the cards of a paged panel, one card per level, from a constant table and two numbers kept
 * in local files. The numbers are read before the cards are requested, because the card callback
 * compares and prints them. Each card ends in a picture for a level already reached or in an
 * upgrade button, and that button leads through chongzhi to the shop.
 */
#include "shop/vip.h"

#include <algorithm>

#include "core/static_func.h"
#include "engine/res/settings.h"
#include "shop/panel_art.h"

namespace reef {
namespace {

// Skill icons in the order the cards list them.
constexpr int kIconOrder[4] = {1, 3, 2, 4};

// The anchor decides how a longer number grows: {0, 0.5} keeps its left edge fixed, {0.5, 0.5}
// keeps it centred.
engine::Ptr<engine::DigitLabel> figure(const std::string& text, engine::Vec2 anchor,
                                       engine::Vec2 at, float scale) {
    auto label = shop::digits(text, "img/atlas_he.png", 32, 38);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setScale(scale);
    return label;
}

}  // namespace

engine::Ptr<VIP> VIP::create(int) {
    auto panel = engine::make<VIP>();
    panel->setup();
    return panel;
}

void VIP::setup() {
    // Both values are read once per panel, so a change to the files shows only in a panel created
    // afterwards.
    vipLevel_ = StaticFunc::getFileData("vipLevel.txt");
    spend_ = StaticFunc::getFileData("totalbuy.txt");
    build({"vip_title_name.png", "vip_scrol_bg.png", 177, false},
          [this](engine::Node& card, int level) { fillCard(card, level); });
}

void VIP::fillCard(engine::Node& card, int level) {
    // Levels count from 1 and rows from 0: level 3 takes row 2, a spend of 20. The index is not
    // checked, so level must stay within 1 to the table's size.
    const Level& row = kLevels[static_cast<std::size_t>(level - 1)];
    card.addChild(figure(std::to_string(row.spend), {0, 0.5f}, {104, 233}, 0.5f));
    card.addChild(figure(std::to_string(spend_), {0, 0.5f}, {310, 233}, 0.5f));
    card.addChild(
        figure(std::to_string(static_cast<int>(row.benefit)), {0, 0.5f}, {240, 185}, 0.65f));
    card.addChild(figure(std::to_string(level * 10), {0.5f, 0.5f}, {250, 145}, 0.5f));

    if (level <= kSkinLevels) {
        auto name = shop::picture(shop::named("vip_pao_name_%d.png", level));
        name->setPosition(218, 102);
        name->setScale(0.5f);
        card.addChild(std::move(name));
        // Cannon pictures go in steps of three: levels 1 to 5 use pao3.png, pao6.png and so on up
        // to pao15.png.
        auto cannon = shop::picture(shop::named("pao%d.png", 3 * level));
        cannon->setPosition(323, 102);
        cannon->setScale(0.5f);
        card.addChild(std::move(cannon));
    } else {
        auto unlocked = shop::picture("vip_yijiesuo.png");
        unlocked->setPosition(218, 102);
        card.addChild(std::move(unlocked));
    }
    auto lv = shop::picture(shop::named("Lv.%d.png", level));
    lv->setPosition(195, 61);
    lv->setScale(0.7f);
    card.addChild(std::move(lv));

    auto glow = shop::picture("vip_title_guang.png");
    glow->setAnchorPoint({0.5f, 0});
    glow->setPosition(181, 250);
    auto title = shop::picture("VIP_title.png");
    // The title ends at x 220 and the number starts at 226, so the gap stays 6 whether the level
    // has one digit or two.
    title->setAnchorPoint({1, 0.5f});
    title->setPosition(220, 23);
    glow->addChild(std::move(title));
    auto number = shop::digits(std::to_string(level), "img/atlas_number_vip.png", 50, 62);
    number->setAnchorPoint({0, 0.5f});
    number->setPosition(226, 23);
    number->setScale(0.5f);
    glow->addChild(std::move(number));
    card.addChild(std::move(glow));

    // One icon per level up to four: level 2 shows icons 1 and 3 at x 10 and 50. The captions
    // follow the position s, not the icon's number.
    for (int s = 1; s <= std::min(level, 4); ++s) {
        auto icon = shop::picture(shop::named("jineng_icon_%d.png", kIconOrder[s - 1]));
        icon->setPosition(40.0f * s - 30, 10);
        icon->setScale(0.85f);
        auto halo = shop::picture("vip_jnhy.png");
        halo->setPosition(32, 0);
        icon->addChild(std::move(halo), -1);
        auto caption = shop::picture(shop::named("vip_dy_%d.png", s));
        caption->setAnchorPoint({0.5f, 0.45f});
        caption->setPosition(32, 0);
        icon->addChild(std::move(caption));
        card.addChild(std::move(icon));
    }

    // With a stored level of 3, cards 1 to 3 show the picture and cards from 4 on get the button.
    if (level <= vipLevel_) {
        auto done = shop::picture("common_buy_down.png");
        done->setPosition(290, 10);
        card.addChild(std::move(done));
    } else {
        auto up =
            shop::button("button_shengji.png", "button_shengji_d.png", [this] { chongzhi(); });
        up->setTag(level);
        up->setPosition(290, 10);
        card.addChild(shop::menuOf({up}));
    }
}

// The setting is read at the press, not when the panel was built.
void VIP::chongzhi() { openShop(engine::Settings::get().getInt("player_vip") != 0 ? 1 : 4); }

}  // namespace reef
