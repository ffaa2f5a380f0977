#include "fruit/fruit_help.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/static_func.h"
#include "core/texts.h"
#include "fruit/fruit_odds.h"
#include "fruit/sg_scene_logic.h"
#include "shop/panel_art.h"

namespace reef {
namespace {

constexpr engine::Color3B kGold{255, 214, 80};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kPale{190, 225, 255};
constexpr float kCardWidth = 424;

}  // namespace

engine::Ptr<FruitHelp> FruitHelp::create() {
    auto panel = engine::make<FruitHelp>();
    panel->build({"fruit_odds_title.png", "guide_card.png", 165, true, 1},
                 [p = panel.get()](engine::Node& card, int) { p->fillCard(card); });
    return panel;
}

std::string FruitHelp::returnText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    return buf;
}

void FruitHelp::fillCard(engine::Node& card) {
    const int vip = std::max(StaticFunc::getFileData("vipLevel.txt"), 0);
    shop::caption(card, textWith("fo_title", {vip}), 20, kGold, {kCardWidth / 2, 292},
                  {0.5f, 0.5f});
    for (int fruit = 1; fruit <= SGSceneLogic::kFruits; ++fruit) {
        const int i = fruit - 1;
        const float x = 32 + 196.0f * static_cast<float>(i % 2);
        const float y = 254 - 36.0f * static_cast<float>(i / 2);
        auto icon = shop::picture(shop::named("sgj_yz_%d.png", fruit));
        const engine::Size size = icon->contentSize();
        if (size.height > 0) icon->setScale(34 / size.height);
        icon->setAnchorPoint({0, 0.5f});
        icon->setPosition(x, y);
        card.addChild(std::move(icon), 1);
        shop::caption(card, returnText(FruitOdds::returnOf(fruit, vip)), 20, kWhite, {x + 150, y},
                      {1, 0.5f});
    }
    shop::caption(card,
                  fillWords(text("fo_all_eight"), {returnText(FruitOdds::allEightReturn(vip))}), 13,
                  kPale, {32, 120}, {0, 1}, kCardWidth - 64);
    shop::caption(card, text("fo_note"), 13, kPale, {32, 98}, {0, 1}, kCardWidth - 64);
}

}  // namespace reef
