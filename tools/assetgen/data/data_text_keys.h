#pragma once
// Every sentence of the text table ("gameinfo.plist"), with the box that shows it, and every
// other key the game looks up in the two tables. Header-only: the generator writes the tables
// from it and the package tests check the written tables against it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen::data {

// Where a sentence is shown; the box decides font size, room and whether "#" breaks lines.
enum class TextPlace {
    Popup,        // the notice popup (600 x 300): 30 pt lines, "#" starts a new line; at most
                  // two lines, as OK buttons sit under the second
    Toast,        // the small 200 x 60 notice box of the fishing scene and hall
    Placeholder,  // the redeem code edit box (300 x 45, 28 pt) and a popup
    Label,        // a one-line label on a panel
    Wrapped,      // a label that wraps inside its box (max_width is the box's width)
};

struct TextEntry {
    const char* key;
    const char* text;
    TextPlace box;
    int font_size;  // as the screen sets it
    int max_width;  // widest line that fits the box, in pixels at that size
    int numbers;    // "%d" placeholders the screen fills
    const char* shown_by;
};

// clang-format off
inline const std::vector<TextEntry>& text_entries() {
    static const std::vector<TextEntry> all = {
        {"boss_tishi_0", "Boss mission complete!#A new room is open.", TextPlace::Popup, 30, 470, 0, "fishing scene: boss mission finished (stays until answered)"},
        {"boss_tishi_1", "You need 20000 coins#to challenge the boss.", TextPlace::Popup, 30, 470, 0, "boss challenge panel: too few coins for another entry"},
        {"boss_tishi_2", "Needs 20000 coins (your first try is free)", TextPlace::Label, 14, 340, 0, "boss challenge panel: line under the challenge button"},
        {"boss_tishi_3", "Boss room is open!", TextPlace::Toast, 16, 186, 0, "hall: hint beside the boss challenge button"},
        {"daodan_t", "Rapid fire needs VIP 3.#Become a VIP now?", TextPlace::Popup, 30, 470, 0, "fishing skills: rapid fire locked by VIP level"},
        {"tianhuo_t", "Sky-fire needs VIP 2.#Become a VIP now?", TextPlace::Popup, 30, 470, 0, "fishing skills: sky-fire locked by VIP level"},
        {"zhadan_t", "The bomb needs VIP 4.#Become a VIP now?", TextPlace::Popup, 30, 470, 0, "fishing skills: bomb locked by VIP level"},
        {"denglu_success", "You received %d coins!", TextPlace::Popup, 30, 470, 1, "login reward, free gold, relief-fund slot, hall: coins paid out"},
        {"duihuan_success", "Code accepted!#You got %d coins.", TextPlace::Popup, 30, 470, 1, "redeem panel: a code paid coins"},
        {"duihuan_tishi", "Enter your code", TextPlace::Placeholder, 28, 280, 0, "redeem panel: edit box placeholder and empty-code notice"},
        {"duihuan_tishi0", "That code is not valid.#Please check it.", TextPlace::Popup, 30, 470, 0, "redeem panel: code refused or no answer"},
        {"duihuan_tishi1", "You already own#the VIP pack.", TextPlace::Popup, 30, 470, 0, "redeem panel and shop: VIP pack bought twice"},
        {"gamehall_zuanshi_low", "Not enough diamonds.#Get more in the shop?", TextPlace::Popup, 30, 470, 0, "cannon unlock panel: diamonds below the price"},
        {"gg_content1", "Reefshot: a fish-shooting arcade game", TextPlace::Label, 13, 400, 0, "about panel: line 1"},
        {"gg_content11", "Version 0.1", TextPlace::Label, 13, 400, 0, "about panel: line 2"},
        {"gg_content2", "Aim, shoot and net the fish of the reef.", TextPlace::Label, 13, 400, 0, "about panel: line 3"},
        {"gg_content22", "Bigger fish pay more, bosses pay the most.", TextPlace::Label, 13, 400, 0, "about panel: line 4"},
        {"gg_content3", "Your coins and diamonds stay on this device.", TextPlace::Label, 13, 400, 0, "about panel: line 5"},
        {"gg_content4", "Tap to shoot, hold to keep firing.", TextPlace::Label, 18, 400, 0, "about panel: how to play 1"},
        {"gg_content5", "Each skill costs one diamond.", TextPlace::Label, 18, 400, 0, "about panel: how to play 2"},
        {"gg_content6", "Catch bosses to open new rooms.", TextPlace::Label, 18, 400, 0, "about panel: how to play 3"},
        {"gg_content7", "Have fun on the reef!", TextPlace::Label, 18, 400, 0, "about panel: how to play 4"},
        {"jiesuo_dide", "Unlock the levels#before this one first.", TextPlace::Popup, 30, 470, 0, "cannon unlock panel: a level beyond the next"},
        {"jiesuo_tishi1", "New cannon level#unlocked!", TextPlace::Popup, 30, 470, 0, "cannon unlock panel: level bought"},
        {"jiesuo_tishi2", "Every cannon level#is unlocked.", TextPlace::Popup, 30, 470, 0, "cannon unlock panel: nothing left to buy"},
        {"jiuji_tishi_0", "No spins left.", TextPlace::Popup, 30, 470, 0, "relief-fund slot: lever pulled without spins"},
        {"jiuji_tishi_1", "Pull the lever to spin the reels!", TextPlace::Label, 18, 560, 0, "relief-fund slot: line above the claim button"},
        {"jiuji_tishi_2", "One spin per VIP level. The last spin pays.", TextPlace::Label, 18, 560, 0, "relief-fund slot: bottom line"},
        {"jiuji_tishi_3", "Spin the reels first!", TextPlace::Popup, 30, 470, 0, "relief-fund slot: claim before any spin"},
        {"jiuji_tishi_4", "A higher VIP level#gives more spins.", TextPlace::Popup, 30, 470, 0, "relief-fund slot: spare hint"},
        {"jn_shengji", "Already yours!", TextPlace::Label, 20, 300, 0, "skill panel: card of a VIP level the player has"},
        {"mf_tishi_0", "Reviews are not#available yet.", TextPlace::Popup, 30, 470, 0, "free gold: review button without a review link"},
        {"mf_tishi_1", "You found %d coins!", TextPlace::Popup, 30, 470, 1, "free gold: chest opened"},
        {"mf_tishi_2", "VIP chests need VIP 4.#Become a VIP now?", TextPlace::Popup, 30, 470, 0, "free gold: VIP chest below VIP 4"},
        {"mf_tishi_3", "This chest opens#at its own time.", TextPlace::Popup, 30, 470, 0, "free gold: chest of another time slot"},
        {"room_tishi_0", "This room is locked.#Catch bosses to open it.", TextPlace::Popup, 30, 470, 0, "room carousel: tap on a locked room"},
        {"scene_tishi_0", "No diamonds!", TextPlace::Toast, 24, 186, 0, "fishing skills: no diamonds"},
        {"scene_tishi_1", "Skill busy!", TextPlace::Toast, 24, 186, 0, "fishing skills: the other exclusive skill runs"},
        {"scene_tishi_2", "Out of coins!", TextPlace::Toast, 20, 186, 0, "fishing scene: no coins for a shot"},
        {"sgj_tishi_0", "Place a bet first!", TextPlace::Popup, 30, 470, 0, "fruit machine: go or auto without bets"},
        {"sgj_tishi_1", "Not enough coins.#Buy more in the shop?", TextPlace::Popup, 30, 470, 0, "fruit machine: coins cannot pay the stake"},
        {"sgj_tishi_3", "Stop auto play#before you leave.", TextPlace::Popup, 30, 470, 0, "fruit machine: exit during auto play"},
        {"sgj_tishi_4", "You need 30000 coins#to play. Buy more?", TextPlace::Popup, 30, 470, 0, "fruit machine: coins below 30000"},
        {"shop_fail", "The purchase#did not go through.", TextPlace::Popup, 30, 470, 0, "shop: purchase failed or cancelled"},
        {"shop_success", "Purchase complete!#You got %d coins.", TextPlace::Popup, 30, 470, 1, "shop and redeem panel: coins bought"},
        {"shop_success1", "Purchase complete!#You got %d diamonds.", TextPlace::Popup, 30, 470, 1, "shop and redeem panel: diamonds bought"},
        {"tishi_qidai", "No news yet. Stay tuned!", TextPlace::Label, 24, 400, 0, "announcement panel: no announcement fetched"},
        {"unlock_tishi", "Level locked!", TextPlace::Toast, 24, 186, 0, "shooting: cannon above the unlocked level (at the cannon)"},
        {"unlock_tishi1", "Unlock it here!", TextPlace::Toast, 24, 186, 0, "shooting: cannon above the unlocked level (by the unlock button)"},
        {"unlock_tishi2", "Your cannon is too weak#for this room.", TextPlace::Popup, 30, 470, 0, "room carousel: best cannon below the room's range"},
        {"wangluo_1", "No connection.#Please try again later.", TextPlace::Popup, 30, 470, 0, "network failure notice"},
        {"set_music", "Music", TextPlace::Label, 22, 110, 0, "settings panel: music volume"},
        {"set_effects", "Effects", TextPlace::Label, 22, 110, 0, "settings panel: effects volume"},
        {"set_sound_off", "Sound is switched off: the speaker button turns it on.", TextPlace::Wrapped, 14, 430, 0, "settings panel: under the sliders while sound is off"},
        {"set_fullscreen", "Fullscreen", TextPlace::Label, 22, 130, 0, "settings panel: fullscreen switch"},
        {"set_f11", "or F11", TextPlace::Label, 14, 90, 0, "settings panel: beside the fullscreen switch"},
        {"set_language", "Language", TextPlace::Label, 22, 130, 0, "settings panel: language buttons"},
        {"set_not_saved", "Settings could not be saved.#They hold until you quit.", TextPlace::Popup, 30, 470, 0, "settings panel: the settings file cannot be written"},
        {"set_reset_loss", "Reset your save and start again as a new player? You lose your %d coins, %d diamonds, VIP level %d, cannon levels up to %d, %s, %syour missions, bosses and login days. This cannot be undone.", TextPlace::Wrapped, 20, 460, 4, "settings panel: reset confirmation (%s: the rooms, then the VIP pack or nothing)"},
        {"set_rooms", "%d unlocked rooms", TextPlace::Label, 20, 460, 1, "settings panel: rooms in the reset confirmation"},
        {"set_rooms_1", "1 unlocked room", TextPlace::Label, 20, 460, 0, "settings panel: one room in the reset confirmation"},
        {"set_vip_pack", "the VIP pack, ", TextPlace::Label, 20, 460, 0, "settings panel: the VIP pack in the reset confirmation"},
        {"ch_time", "Time", TextPlace::Label, 18, 130, 0, "coin history: column heading"},
        {"ch_for", "For", TextPlace::Label, 18, 200, 0, "coin history: column heading"},
        {"ch_amount", "Amount", TextPlace::Label, 18, 110, 0, "coin history: column heading"},
        {"ch_balance", "Balance", TextPlace::Label, 18, 120, 0, "coin history: column heading"},
        {"ch_empty", "No coins have moved yet.", TextPlace::Label, 18, 440, 0, "coin history: no entries"},
        {"ch_diamonds", "%s (diamonds)", TextPlace::Label, 18, 300, 0, "coin history: a cause that moved diamonds"},
        {"ch_date", "%02d-%02d %02d:%02d", TextPlace::Label, 18, 144, 4, "coin history: month, day, hour, minute (UTC+8)"},
        {"fg_room", "Room %d", TextPlace::Label, 24, 380, 1, "fish guide: overview title"},
        {"fg_boss_room", "Boss challenge room", TextPlace::Label, 24, 380, 0, "fish guide: overview title in the challenge room"},
        {"fg_back_caption", "coins back for every coin you fire, on average", TextPlace::Label, 17, 400, 0, "fish guide: under the room's return"},
        {"fg_source", "Measured in play, firing at everything at the lowest cannon level: rarely caught bosses and plates take many of the shots. Next pages: what a hit on each fish brings back.", TextPlace::Wrapped, 14, 370, 0, "fish guide: overview"},
        {"fg_periods", "Catch periods 1, 2, 3: %d%%, %d%%, %d%% of the time, a new one every %d s, never shown.", TextPlace::Wrapped, 14, 370, 4, "fish guide: overview"},
        {"fg_newcomer", "Newcomer help catches 1.8 times as often while it lasts.", TextPlace::Wrapped, 14, 330, 0, "fish guide: overview"},
        {"fo_title", "Coins back per coin bet, VIP %d", TextPlace::Label, 20, 460, 1, "fruit odds page: title"},
        {"fo_all_eight", "All eight %s; a mixed bet, the average of its fruits.", TextPlace::Wrapped, 13, 336, 0, "fruit odds page (%s: the return)"},
        {"fo_note", "Over many plays, luck lamps included, with the house even. A newcomer's welcome brings more luck; a house far ahead gives some back, one far behind protects itself.", TextPlace::Wrapped, 13, 336, 0, "fruit odds page"},
        {"fg_never", "never caught", TextPlace::Label, 15, 110, 0, "fish guide: a fish the room never pays for"},
        {"fg_back", "%s    back %s", TextPlace::Label, 17, 285, 0, "fish guide: multiplier and return of a plate or boss"},
        {"fg_back_each", "%s    back %s each", TextPlace::Label, 17, 285, 0, "fish guide: the chain plate's multiplier and return"},
        {"fg_back_range", "x250    back %s", TextPlace::Label, 17, 285, 0, "fish guide: the challenge room's bosses (%s: one return or a range)"},
        {"fg_plates", "Plates", TextPlace::Label, 22, 380, 0, "fish guide: plate page title"},
        {"fg_pair", "Pair plate", TextPlace::Label, 19, 285, 0, "fish guide: plate name"},
        {"fg_pair_note", "Two fish on one plate: pays both multipliers.", TextPlace::Wrapped, 13, 285, 0, "fish guide: plate"},
        {"fg_triple", "Triple plate", TextPlace::Label, 19, 285, 0, "fish guide: plate name"},
        {"fg_triple_note", "Three of a kind: pays three times the fish's multiplier.", TextPlace::Wrapped, 13, 285, 0, "fish guide: plate"},
        {"fg_chain", "Chain plate", TextPlace::Label, 19, 285, 0, "fish guide: plate name"},
        {"fg_chain_note", "One catch pays every chain plate on screen (back: for a chain of four).", TextPlace::Wrapped, 13, 285, 0, "fish guide: plate"},
        {"fg_bosses", "Bosses", TextPlace::Label, 22, 380, 0, "fish guide: boss page title"},
        {"fg_little", "Little boss", TextPlace::Label, 19, 285, 0, "fish guide: boss name"},
        {"fg_little_note", "Comes by about every %s minutes.", TextPlace::Wrapped, 13, 285, 0, "fish guide: boss (%s: minutes)"},
        {"fg_room_boss", "The room's boss", TextPlace::Label, 19, 285, 0, "fish guide: boss name"},
        {"fg_room_boss_note", "Comes by about every %s minutes. Your very first boss pays x250 and is caught far more often.", TextPlace::Wrapped, 13, 285, 0, "fish guide: boss (%s: minutes)"},
        {"fg_your_bosses", "Bosses of your rooms", TextPlace::Label, 19, 285, 0, "fish guide: the challenge room's bosses"},
        {"fg_your_bosses_note", "By cannon level. No boss is caught while you are further behind here than your VIP level allows.", TextPlace::Wrapped, 13, 285, 0, "fish guide: boss"},
        {"fg_skills", "Skills at your VIP %d: 1 diamond each", TextPlace::Label, 20, 460, 1, "fish guide: skill page title"},
        {"fg_open", "Open to you", TextPlace::Label, 14, 170, 0, "fish guide: a skill the VIP level opens"},
        {"fg_first_free", "First use free, then VIP %d", TextPlace::Label, 14, 260, 1, "fish guide: a skill not used yet"},
        {"fg_needs", "Needs VIP %d", TextPlace::Label, 14, 240, 1, "fish guide: a locked skill"},
        {"fg_freeze", "Freeze", TextPlace::Label, 18, 150, 0, "fish guide: skill name"},
        {"fg_freeze_note", "Every fish stops for %s s; the cannon fires faster.", TextPlace::Wrapped, 13, 300, 0, "fish guide: skill (%s: seconds)"},
        {"fg_rapid", "Rapid fire", TextPlace::Label, 18, 150, 0, "fish guide: skill name"},
        {"fg_rapid_note", "Lock on a fish: %d missiles and auto fire for %s s.", TextPlace::Wrapped, 13, 300, 1, "fish guide: skill (%s: seconds)"},
        {"fg_sky", "Sky-fire", TextPlace::Label, 18, 150, 0, "fish guide: skill name"},
        {"fg_sky_note", "Strikes rain down for %s s, each tries the fish under it as a %d-coin shot.", TextPlace::Wrapped, 13, 300, 1, "fish guide: skill (%s: seconds)"},
        {"fg_bomb", "Bomb", TextPlace::Label, 18, 150, 0, "fish guide: skill name"},
        {"fg_bomb_note", "Two blasts try every fish on screen as a %d-coin shot. Again after %s s.", TextPlace::Wrapped, 13, 300, 1, "fish guide: skill (%s: seconds)"},
        {"host_store", "Sandbox store: buy %s for %s?", TextPlace::Wrapped, 26, 560, 0, "desktop: the sandbox store's question (goods, price)"},
        {"host_goods_0", "40,000 coins", TextPlace::Label, 26, 560, 0, "desktop: sandbox store goods"},
        {"host_goods_1", "100,000 coins", TextPlace::Label, 26, 560, 0, "desktop: sandbox store goods"},
        {"host_goods_2", "300,000 coins", TextPlace::Label, 26, 560, 0, "desktop: sandbox store goods"},
        {"host_goods_3", "100 diamonds", TextPlace::Label, 26, 560, 0, "desktop: sandbox store goods"},
        {"host_goods_4", "the VIP pack", TextPlace::Label, 26, 560, 0, "desktop: sandbox store goods"},
        {"host_price", "%d yuan", TextPlace::Label, 26, 560, 1, "desktop: sandbox store price"},
        {"host_approve", "Approve", TextPlace::Label, 28, 170, 0, "desktop: sandbox store button"},
        {"host_decline", "Decline", TextPlace::Label, 28, 170, 0, "desktop: sandbox store button"},
        {"host_quit", "Quit Reefshot?", TextPlace::Label, 26, 560, 0, "desktop: Escape on the title"},
        {"host_yes", "Yes", TextPlace::Label, 28, 170, 0, "desktop: quit dialog button"},
        {"host_no", "No", TextPlace::Label, 28, 170, 0, "desktop: quit dialog button"},
        {"ch_fishing", "Fishing", TextPlace::Label, 18, 300, 0, "coin history: shots and catches from before this run"},
        {"ch_room", "Room %d", TextPlace::Label, 18, 300, 1, "coin history: a room visit's row"},
        {"ch_boss_room", "Boss room", TextPlace::Label, 18, 300, 0, "coin history: a visit to the challenge room"},
        {"ch_visit", "%s: %s", TextPlace::Label, 18, 300, 0, "coin history: a visit's row (room, what happened)"},
        {"ch_shots", "%s shots %s", TextPlace::Label, 18, 300, 0, "coin history: shots of a visit (count, coins)"},
        {"ch_shot_1", "1 shot %s", TextPlace::Label, 18, 300, 0, "coin history: one shot (coins)"},
        {"ch_catches", "catches %s", TextPlace::Label, 18, 300, 0, "coin history: catches of a visit (coins)"},
        {"ch_then", ", ", TextPlace::Label, 18, 300, 0, "coin history: between shots and catches"},
        {"cause_other", "Other", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_opening", "Opening balance", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_first_run", "Welcome gift", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_shot", "Shot", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_capture", "Catch", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_plate", "Boss plate", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_skill", "Skill", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_energy_bar", "Energy bar", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_cannon_unlock", "Cannon unlock", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_login_reward", "Login reward", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_free_gold", "Free gold chest", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_slot", "Lucky slot", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_shop", "Shop", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_vip_pack", "VIP pack", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_redeem", "Redeem code", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_promo_code", "Promo code", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_fruit_bet", "Fruit bet", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_fruit_win", "Fruit win", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_fruit_refund", "Fruit refund", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_gamble", "Double or nothing", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_review_reward", "Review reward", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_diamond_fish", "Diamond pickup", TextPlace::Label, 18, 300, 0, "coin history: cause"},
        {"cause_reconcile", "Corrected at start", TextPlace::Label, 18, 300, 0, "coin history: cause"},
    };
    return all;
}
// clang-format on

inline std::string key_of(const char* pattern, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}
inline std::string key_of(const char* pattern, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

inline constexpr int kRooms = 12;
inline constexpr int kVipLevels = 10;
inline int boss_type(int room) { return 61 + 2 * room; }

// Number keys of "gameinfo.plist" that do not depend on the art: the room ladder and the skill
// timings. (Boss geometry keys depend on each boss's circle count; the tests walk them.)
inline std::vector<std::string> gameinfo_number_keys() {
    std::vector<std::string> keys;
    for (int room = 1; room <= kRooms; ++room) {
        keys.push_back(key_of("boss_low_%d", room));   // room carousel: lowest cannon level
        keys.push_back(key_of("boss_high_%d", room));  // room carousel: highest cannon level
        keys.push_back(key_of("fish_%d_num", boss_type(room)));  // boss animation frames
        keys.push_back(key_of("weight%d", boss_type(room)));     // boss size
        keys.push_back(key_of("height%d", boss_type(room)));
        keys.push_back(key_of("QuanNum%d", boss_type(room)));  // boss collision circles
    }
    for (int v = 1; v <= kVipLevels; ++v) {
        keys.push_back(key_of("jineng_cx_%d", v));  // skills and skill panel: run time
        keys.push_back(key_of("jineng_cd_%d", v));  // skills: cool-down
    }
    return keys;
}

// Fish types with an entry in "scene/fishinfo.plist": the 25 ordinary fish, the room fish and
// the plates (types 25 to 36).
inline constexpr int kLastTableFishType = 36;
inline constexpr int kOrdinaryFishTypes = 25;

}  // namespace assetgen::data
