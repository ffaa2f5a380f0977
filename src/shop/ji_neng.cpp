#include "shop/ji_neng.h"

#include "core/static_func.h"
#include "engine/ui/label.h"
#include "shop/panel_art.h"

namespace reef {

engine::Ptr<JiNeng> JiNeng::create(int) {
    auto panel = engine::make<JiNeng>();
    panel->setup();
    return panel;
}

std::string JiNeng::pictureDecimal(std::string text) {
    // This fits texts with exactly one digit before the point: "2.5" becomes "2@5". A single
    // character comes back unchanged.
    if (text.size() >= 2) text[1] = '@';
    return text;
}

void JiNeng::setup() {
    // This has to be read before build, since fillCard relies on it to tell owned levels from the
    // rest.
    vipLevel_ = StaticFunc::getFileData("vipLevel.txt");
    build({"jineng_title.png", "jineng_bg.png", 200, true},
          [this](engine::Node& card, int level) { fillCard(card, level); });
}

void JiNeng::fillCard(engine::Node& card, int level) {
    const bool owned = level <= vipLevel_;
    if (owned) {
        auto label = engine::Label::create(shop::text("jn_shengji"), "Arail", 20);
        label->setColor(shop::kTextColor);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(109, 241);
        card.addChild(std::move(label));
    } else {
        auto title = shop::picture("VIP_title.png");
        title->setAnchorPoint({0, 0.5f});
        title->setPosition(109, 241);
        title->setScale(0.56f);
        card.addChild(std::move(title));
        auto number = shop::digits(std::to_string(level), "img/atlas_number_vip.png", 50, 62);
        number->setAnchorPoint({0, 0.5f});
        number->setPosition(155, 241);
        number->setScale(0.3f);
        card.addChild(std::move(number));
    }
    auto lv = shop::picture(shop::named("Lv.%d.png", level));
    lv->setAnchorPoint({0, 0.5f});
    lv->setPosition(109, 207);
    card.addChild(std::move(lv));

    const std::string runTime = pictureDecimal(shop::text(shop::named("jineng_cx_%d", level)));
    const std::string figures[3] = {
        runTime, std::to_string(kValues[static_cast<std::size_t>(level - 1)]), runTime};
    const float xs[3] = {108, 218, 328};  // the wells of the card picture (assetgen)
    for (int i = 0; i < 3; ++i) {
        auto figure = shop::digits(figures[i], "img/atlas_he.png", 32, 38);
        figure->setAnchorPoint({0, 0.5f});
        figure->setScale(0.4f);
        figure->setPosition(xs[i], 176);
        card.addChild(std::move(figure));
    }

    if (owned) {
        auto done = shop::picture("common_buy_down.png");
        done->setPosition(207, -35);
        card.addChild(std::move(done));
    } else {
        auto buy = shop::button("common_buy.png", "common_buy_d.png", [this] { chongzhi(); });
        buy->setTag(level);
        buy->setPosition(207, -30);
        card.addChild(shop::menuOf({buy}));
    }
}

void JiNeng::chongzhi() { openShop(1); }

}  // namespace reef
