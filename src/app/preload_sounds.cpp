/*
 * Keeps two ordered lists of stored sound names and preloads single names as effects. Each list is
 * built on first use and then handed out by reference to the same vector. The splash goes through
 * its whole list in one step, while LoadRes picks one fishing entry per step by index, so
 * positions in the fishing list matter and its blanks have to stay.
 */
#include "app/preload_sounds.h"

#include "core/static_func.h"
#include "engine/io/audio.h"

namespace reef {

namespace {

// "prefix<first>suffix" .. "prefix<last>suffix" appended to list.
void addRange(std::vector<std::string>& list, std::string_view prefix, int first, int last,
              std::string_view suffix) {
    // Both ends are included: "music/die", 1, 6 and "." append "music/die1." to "music/die6.".
    for (int i = first; i <= last; ++i) {
        list.push_back(std::string(prefix) + std::to_string(i) + std::string(suffix));
    }
}

}  // namespace

const std::vector<std::string>& splashSounds() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid until the program shuts down.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l = {
            "train",       "sorry",   "eat1",        "xiaomanguan", "damanguan", "win",
            "luck1long",   "dasixi",  "xiaosanyuan", "dtrain",      "eat2",      "luck2long",
            "ft_speed_up", "fruit_2", "dasanyuan",   "fruit_6",     "fruit_0",   "fruit_1",
            "fruit_3",     "fruit_4", "fruit_5"};
        addRange(l, "ft_bet_fruit_", 1, 8, "");
        for (const char* name :
             {"fruit_8", "fruit_7", "ft_speed_down", "ft_runing", "luckshan2", "luckshan1",
              "sgj_bj1", "sgj_bj2", "sgj_bj3", "ft_da_qiang", "music/begin_logo.", "music/haiou.",
              "music/paopao.", "music/button1.", "music/button2.", "music/shengji."}) {
            l.emplace_back(name);
        }
        addRange(l, "music/hall_room_", 1, 12, ".");
        for (const char* name : {"music/addMoneyEnd.", "music/bomb.", "music/laba_money.",
                                 "music/boss_come_tishi.", "music/ice.", "music/yuchao."}) {
            l.emplace_back(name);
        }
        // The groups add up to 21 + 8 + 16 + 12 + 6 = 63 names, the value of kSplashSoundCount;
        // change both together.
        return l;
    }();
    return list;
}

const std::vector<std::string>& fishingSounds() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        addRange(l, "music/boss_die_", 1, 3, ".");       // 0 - 2
        l.emplace_back("music/coin.");                   // 3
        addRange(l, "music/coin", 1, 5, ".");            // 4 - 8
        l.emplace_back("music/coin_huode.");             // 9
        // Two blanks keep the later entries in place: "music/shuangdiao." stays entry 12, which
        // LoadRes preloads at count 13. Taking them out would move every later sound two steps
        // forward.
        l.insert(l.end(), 2, "");                        // 10, 11
        l.emplace_back("music/shuangdiao.");             // 12
        l.emplace_back("");                              // 13
        addRange(l, "music/die", 1, 6, ".");             // 14 - 19
        l.emplace_back("music/jineng_daodan.");          // 20
        l.insert(l.end(), 2, "");                        // 21, 22
        addRange(l, "music/jineng_tianhuo", 1, 5, ".");  // 23 - 27
        addRange(l, "music/qpby_", 1, 15, ".");          // 28 - 42
        for (const char* name : {"music/sfx_slot_appear.", "music/sfx_slot_rolling.",
                                 "music/sfx_switch.", "music/sfx_switch1."}) {  // 43 - 46
            l.emplace_back(name);
        }
        // The prefix itself ends in a digit, so this range gives "music/shootok11." to
        // "music/shootok13.", and the next one starts at "music/shootok21.".
        addRange(l, "music/shootok1", 1, 3, ".");  // 47 - 49
        addRange(l, "music/shootok2", 1, 3, ".");  // 50 - 52
        for (const char* name : {"music/xy_bingfeng.", "music/xy_jisu.", "music/xy_tianhuo.",
                                 "music/xy_zhadan.", "music/zhadan.", "music/zhadan1.",
                                 "music/threekillone.", "music/threekilltwo."}) {  // 53 - 60
            l.emplace_back(name);
        }
        // These blanks bring the length to 63, equal to kFishingSoundCount. Without them counts 62
        // and 63 would index past the end of the list.
        l.insert(l.end(), 2, "");  // 61, 62
        return l;
    }();
    return list;
}

void preloadStoredSound(std::string_view name) {
    // A blank slot still uses up its tick but loads nothing.
    if (name.empty()) return;
    engine::Audio::get().preloadEffect(StaticFunc::soundPath(name));
}

}  // namespace reef
