#include "fishing/fish_guide.h"

#include <algorithm>
#include <cstdio>

#include "core/static_func.h"
#include "core/texts.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/label.h"
#include "fishing/control_layer.h"
#include "fishing/fish.h"
#include "fishing/fish_layer.h"
#include "fishing/guide_odds.h"
#include "fishing/gun.h"
#include "fishing/skill_bar.h"
#include "shop/panel_art.h"

namespace reef {

namespace {

constexpr const char* kFishSheet = "scene/fishlist.plist";
constexpr const char* kFishTexture = "scene/fishlist.zeq";
constexpr engine::Color3B kGold{255, 214, 80};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kPale{190, 225, 255};
constexpr float kCardWidth = 424, kCardHeight = 318;

// The anchor says which point of the text sits at `at`: by default the middle of its left edge,
// while {1, 0.5f} makes the text end there and {0, 1} hangs its lines below it.
engine::Node& text(engine::Node& on, const std::string& words, float size, engine::Color3B colour,
                   engine::Vec2 at, engine::Vec2 anchor = {0, 0.5f}, float width = 0) {
    return shop::caption(on, words, size, colour, at, anchor, width);
}

// A picture turned to face right (the art faces up) and shrunk to fit a box.
void picture(engine::Node& on, const std::string& frame, engine::Vec2 at, engine::Size box,
             bool faceRight) {
    auto sprite = shop::picture(frame);
    const engine::Size size = sprite->contentSize();
    // The size is that of the unturned art, so the sides swap for a picture that will be turned.
    // Art 60 wide and 200 high, turned for a 112 by 50 box, counts as 200 by 60 and scales by
    // min(1, 0.56, 0.83) = 0.56. The 1 keeps small art from growing, and the test for 0 avoids a
    // division by zero.
    const float w = faceRight ? size.height : size.width;
    const float h = faceRight ? size.width : size.height;
    if (w > 0 && h > 0) sprite->setScale(std::min({1.0f, box.width / w, box.height / h}));
    if (faceRight) sprite->setRotation(90);
    sprite->setPosition(at);
    on.addChild(std::move(sprite), 1);
}

// Equal ends collapse to one number: 5 to 5 reads "x5", 2 to 10 reads "x2-10".
std::string multiplierText(GuideOdds::Range r) {
    if (r.low == r.high) return "x" + std::to_string(r.low);
    return "x" + std::to_string(r.low) + "-" + std::to_string(r.high);
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string roomTitle(int room) {
    if (room == Fish::kBossRoom) return reef::text("fg_boss_room");
    return textWith("fg_room", {room + 1});
}

// A row of the plate, boss and skill pages: picture on the left, a name, and two lines.
void row(engine::Node& card, float y, const std::string& frame, bool faceRight,
         const std::string& name, const std::string& figures, const std::string& note) {
    // Everything is placed from y, the middle of the picture. The note hangs by its top edge, so
    // wrapped lines grow downward, away from the figures.
    picture(card, frame, {62, y}, {80, 62}, faceRight);
    text(card, name, 19, kGold, {116, y + 24});
    text(card, figures, 17, kWhite, {116, y + 2});
    text(card, note, 13, kPale, {116, y - 10}, {0, 1}, 285);
}

}  // namespace

engine::Ptr<FishGuide> FishGuide::create(int room, int kind) {
    auto panel = engine::make<FishGuide>();
    panel->setup(room, kind);
    return panel;
}

FishGuide::~FishGuide() = default;

std::string FishGuide::returnText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

void FishGuide::setup(int room, int kind) {
    room_ = room;
    auto& frames = engine::SpriteFrameCache::get();
    // If the first fish frame is already known, someone else loaded the sheet, and the flag stays
    // false so that onExit() leaves it alone.
    if (!frames.has("fish_0_0.png")) loadedFishSheet_ = frames.addSheet(kFishSheet, kFishTexture);
    // Reading the odds is no time to lose coins: the fish wait, as they do for the shop.
    if (kind == 2 && !StaticFunc::isPause) {
        // Only a pause set here is recorded. If the game was already paused, closing the guide
        // must not end that pause.
        StaticFunc::isPause = true;
        pausedFishing_ = true;
    }
    // Comes last because the pages read room_ and use frames of the fish sheet.
    build({"guide_title.png", "guide_card.png", 165, true, kPageCount},
          [this](engine::Node& card, int page) { fillCard(card, page); });
}

// Each flag is cleared once its part is undone, so a second call neither ends a later pause nor
// removes the sheet again.
void FishGuide::onExit() {
    if (pausedFishing_) StaticFunc::isPause = false;
    pausedFishing_ = false;
    if (loadedFishSheet_) {
        engine::SpriteFrameCache::get().removeSheet(kFishSheet);
        engine::TextureCache::get().release(kFishTexture);
        loadedFishSheet_ = false;
    }
    PagedPanel::onExit();
}

void FishGuide::fillCard(engine::Node& card, int page) {
    text(card, std::to_string(page) + " / " + std::to_string(kPageCount), 13, kPale,
         {kCardWidth - 24, 20}, {1, 0.5f});
    if (page == kOverviewPage) return fillOverview(card);
    // Pages count from 1 and the fish pages run from kFirstFishPage to just before kPlatePage.
    // Page 3 starts at type (3 - 2) * 9 = 9. The tests rely on this page order.
    if (page < kPlatePage) return fillFish(card, (page - kFirstFishPage) * kFishPerPage);
    if (page == kPlatePage) return fillPlates(card);
    if (page == kBossPage) return fillBosses(card);
    fillSkills(card);
}

void FishGuide::fillOverview(engine::Node& card) {
    const float width = kCardWidth - 64;
    text(card, roomTitle(room_), 24, kGold, {kCardWidth / 2, 286}, {0.5f, 0.5f});
    text(card, returnText(GuideOdds::roomReturn(room_)), 64, kWhite, {kCardWidth / 2, 230},
         {0.5f, 0.5f});
    text(card, reef::text("fg_back_caption"), 17, kGold, {kCardWidth / 2, 184}, {0.5f, 0.5f});
    const auto w = GuideOdds::periodWeights(room_);
    const auto percent = [](double share) { return std::llround(100 * share); };
    const int seconds =
        room_ == Fish::kBossRoom ? FishLayer::kBossRoomPeriodSeconds : StaticFunc::cFishTime;
    const std::string periods =
        textWith("fg_periods", {percent(w[0]), percent(w[1]), percent(w[2]), seconds});
    text(card, reef::text("fg_source"), 14, kPale, {32, 168}, {0, 1}, width);
    text(card, periods, 14, kPale, {32, 100}, {0, 1}, width);
    text(card, reef::text("fg_newcomer"), 14, kPale, {32, 62}, {0, 1}, width - 40);
}

void FishGuide::fillFish(engine::Node& card, int firstType) {
    const int value = Gun::costOf(Gun::kMinLevel);
    // The fish tides of ordinary rooms bring the room's own fish, which no hit catches: it
    // takes shots all the same, so it is listed after the little boss.
    const int last = room_ == Fish::kBossRoom ? Fish::kLittleBoss : Fish::kRoomFish;
    for (int i = 0; i < kFishPerPage; ++i) {
        const int type = firstType + i;
        if (type > last) break;
        const float x = 76 + 136.0f * static_cast<float>(i % 3);
        const float y = 256 - 88.0f * static_cast<float>(i / 3);
        auto cell = shop::picture("guide_cell.png");
        cell->setPosition(x, y);
        card.addChild(std::move(cell), 0);
        if (type == Fish::kRoomFish) {
            picture(card, shop::named("fish_24_%d_0.png", room_ + 1), {x, y + 10}, {112, 50}, true);
            text(card, reef::text("fg_never"), 15, kGold, {x - 56, y - 28});
            continue;
        }
        picture(card, shop::named("fish_%d_0.png", type), {x, y + 10}, {112, 50}, true);
        text(card, multiplierText(GuideOdds::multiplierOf(type, room_)), 17, kGold,
             {x - 56, y - 28});
        text(card, returnText(GuideOdds::returnOf(type, room_, value)), 15, kWhite,
             {x + 56, y - 28}, {1, 0.5f});
    }
}

void FishGuide::fillPlates(engine::Node& card) {
    const int value = Gun::costOf(Gun::kMinLevel);
    const auto line = [&](int type, const char* key = "fg_back") {
        return fillWords(reef::text(key), {multiplierText(GuideOdds::multiplierOf(type, room_)),
                                           returnText(GuideOdds::returnOf(type, room_, value))});
    };
    text(card, reef::text("fg_plates"), 22, kGold, {kCardWidth / 2, 292}, {0.5f, 0.5f});
    row(card, 232, "fish_sp_1bg.png", false, reef::text("fg_pair"), line(Fish::kPairPlate),
        reef::text("fg_pair_note"));
    row(card, 152, "fish_sp_2bg.png", false, reef::text("fg_triple"), line(Fish::kTriplePlate),
        reef::text("fg_triple_note"));
    row(card, 72, "fish_sp_3bg.png", false, reef::text("fg_chain"),
        line(Fish::kChainPlate, "fg_back_each"), reef::text("fg_chain_note"));
}

void FishGuide::fillBosses(engine::Node& card) {
    const bool bossRoom = room_ == Fish::kBossRoom;
    const int value = Gun::costOf(Gun::kMinLevel);
    text(card, reef::text("fg_bosses"), 22, kGold, {kCardWidth / 2, 292}, {0.5f, 0.5f});
    const auto line = [&](int type, int atValue) {
        return fillWords(reef::text("fg_back"),
                         {multiplierText(GuideOdds::multiplierOf(type, room_)),
                          returnText(GuideOdds::returnOf(type, room_, atValue))});
    };
    // How often play brings one, in minutes.
    const auto every = [this](int type) {
        double perMinute = 0;
        for (const auto& a : GuideOdds::arrivals(room_))
            if (a.type == type) perMinute += a.perMinute;
        return oneDecimal(1 / perMinute);
    };
    row(card, 228, "fish_24_0.png", true, reef::text("fg_little"), line(Fish::kLittleBoss, value),
        fillWords(reef::text("fg_little_note"), {every(Fish::kLittleBoss)}));
    if (!bossRoom) {
        const int boss = Fish::kFirstBoss + 2 * room_;
        row(card, 128, shop::named("boss%d (1).png", room_ + 1), false, reef::text("fg_room_boss"),
            line(boss, value),
            fillWords(reef::text("fg_room_boss_note"), {every(Fish::kFirstBoss)}));
        return;
    }
    // The challenge room's chance goes by cannon level: the cheapest and the dearest shot.
    double low = 1e9, high = 0;
    for (int level = Gun::kMinLevel; level <= Gun::kMaxLevel; ++level) {
        const double r = GuideOdds::returnOf(Fish::kFirstBoss, room_, Gun::costOf(level));
        low = std::min(low, r);
        high = std::max(high, r);
    }
    const std::string back = returnText(low) == returnText(high)
                                 ? returnText(low)
                                 : returnText(low) + " - " + returnText(high);
    row(card, 128, "boss1 (1).png", false, reef::text("fg_your_bosses"),
        fillWords(reef::text("fg_back_range"), {back}), reef::text("fg_your_bosses_note"));
}

void FishGuide::fillSkills(engine::Node& card) {
    const int vip = std::clamp(StaticFunc::getFileData("vipLevel.txt"), 1, 10);
    const int power = ControlLayer::kSkillValue[static_cast<std::size_t>(vip - 1)];
    const auto& settings = engine::Settings::get();
    text(card, textWith("fg_skills", {vip}), 20, kGold, {kCardWidth / 2, 292}, {0.5f, 0.5f});
    const auto needs = [&](int skill, const char* flag) -> std::string {
        const int level = SkillBar::kVipNeeded[static_cast<std::size_t>(skill - 1)];
        if (level == 0 || vip >= level) return reef::text("fg_open");
        if (settings.getInt(flag) == 0) return textWith("fg_first_free", {level});
        return textWith("fg_needs", {level});
    };
    const double run = SkillBar::runTime(vip);
    const float skyRun = SkillBar::textFloat("jineng_cx_%d", vip);
    const float cooldown = SkillBar::textFloat("jineng_cd_%d", vip);
    struct Skill {
        int n;
        std::string name;
        std::string what;
        const char* flag;
    };
    const int missiles = SkillBar::kMissiles[static_cast<std::size_t>(vip - 1)];
    const auto note = [](const char* key, std::initializer_list<long long> figures,
                         std::initializer_list<std::string_view> seconds) {
        return fillWords(textWith(key, figures), seconds);
    };
    const Skill skills[] = {
        {1, reef::text("fg_freeze"), note("fg_freeze_note", {}, {oneDecimal(run)}), ""},
        {2, reef::text("fg_rapid"), note("fg_rapid_note", {missiles}, {oneDecimal(run)}),
         "daodan_flag"},
        {3, reef::text("fg_sky"), note("fg_sky_note", {power}, {oneDecimal(skyRun)}),
         "tianhuo_flag"},
        {4, reef::text("fg_bomb"), note("fg_bomb_note", {power}, {oneDecimal(cooldown)}),
         "zhadan_flag"},
    };
    for (int i = 0; i < 4; ++i) {
        const Skill& s = skills[i];
        const float y = 244 - 62.0f * static_cast<float>(i);
        picture(card, shop::named("jineng_icon_%d.png", s.n), {50, y}, {54, 54}, false);
        text(card, s.name, 18, kGold, {90, y + 16});
        text(card, needs(s.n, s.flag), 14, kWhite, {kCardWidth - 30, y + 16}, {1, 0.5f});
        text(card, s.what, 13, kPale, {90, y + 4}, {0, 1}, kCardWidth - 120);
    }
}

}  // namespace reef
