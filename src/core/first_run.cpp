#include "core/first_run.h"

#include <algorithm>
#include <string>

#include "core/static_func.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"

namespace reef {

namespace {

Ladder gMode = Ladder::Resume;  // of the ladder running now

// The first-run value of a record figure. A file that exists and reads well is the player's and
// stays: the ladder also runs again when the settings file was lost or damaged, and that must
// never cost coins, diamonds, VIP level, spend or cannon level.
void initFigure(const char* name, int value, CoinCause cause = CoinCause::FirstRun) {
    if (gMode == Ladder::Resume && StaticFunc::hasFileData(name)) return;
    StaticFunc::setFileData(name, value, cause);
}

void clearAnnouncement(engine::Settings& s) {
    s.setInt("gonggao_version", 0);
    s.setString("gg_title", "");
    s.setString("gg_content", "");
}

void rung0(engine::Settings& s) {
    initFigure("gameMoney.txt", 2000);
    initFigure("nengLiang.txt", 20);
    initFigure("sendMoney.txt", 0);
    initFigure("vipLevel.txt", 1);
    initFigure("totalbuy.txt", 0);
    s.setInt("touxiang", static_cast<int>(engine::random01() * 1.99 + 1));
    for (const char* key : {"hall_cur_room", "prevTime", "LoginDays", "denglucishu", "deng_flag",
                            "tianhuo_flag", "daodan_flag", "zhadan_flag", "first_time_index"}) {
        s.setInt(key, 0);
    }
    s.setInt("gun_type", 1);
}

void rung1(engine::Settings& s) {
    for (const char* name :
         {"yuzhen_time.txt", "yuzhen_index.txt", "s_boss_times.txt", "b_boss_times.txt"}) {
        initFigure(name, 0);
    }
    // The mission figures are settings despite their ".txt" names.
    for (const char* key :
         {"last_lj_sytimes", "last_lj_money", "lj_times", "JL_next_time", "MISION_next_time",
          "rw_num_1.txt", "rw_num_2.txt", "rw_num_3.txt", "rw_fishkind_1.txt"}) {
        s.setInt(key, 0);
    }
    s.setInt("rw_fishkind_2.txt", 15);
    s.setInt("rw_fishkind_3.txt", 24);
}

void rung2(engine::Settings& s) {
    for (int n = 1; n <= 5; ++n) s.setInt("shouchong_" + std::to_string(n), 0);
}

void rung3(engine::Settings& s) {
    for (const char* key : {"m_bonus_num", "fruit_xinshou", "bossNum", "hallDistance", "bossBonus",
                            "player_vip", "shouchong_6", "zuanshiNums"}) {
        s.setInt(key, 0);
    }
    for (int n = 1; n <= 12; ++n) s.setInt("boss" + std::to_string(n) + "_dead_num", 0);
    s.setInt("unlockRoomNum", 1);
    s.setInt("rw_index.txt", 1);
    clearAnnouncement(s);
}

void rung5(engine::Settings& s) {
    clearAnnouncement(s);
    // Placeholder until the host reports the device number.
    s.setString("DeviceNo", "7588");
    initFigure("first_time.txt", 0);
    initFigure("first_boss_time.txt", 0);
    s.setInt("bossroom_flag", 0);
    initFigure("onlinetime.txt", 0);
    initFigure("onlinehalltime.txt", 0);
}

void rung6(engine::Settings& s) {
    clearAnnouncement(s);
    initFigure("onlinetime.txt", 0);
    initFigure("onlinehalltime.txt", 0);
}

void rung7(engine::Settings& s) {
    clearAnnouncement(s);
    const int vip = StaticFunc::getFileData("vipLevel.txt");
    int maxpao = 1;
    if (vip > 3) {
        maxpao = 15;
    } else if (vip == 2) {
        maxpao = 4;
    } else if (vip == 3) {
        maxpao = 9;
    }
    // The VIP cannon level is a floor: a higher level the player already has stays.
    if (gMode == Ladder::Resume && StaticFunc::hasFileData("maxpao.txt"))
        maxpao = std::max(maxpao, StaticFunc::getFileData("maxpao.txt"));
    StaticFunc::setFileData("maxpao.txt", maxpao);
}

}  // namespace

int runStartupLadder(Ladder mode) {
    gMode = mode;
    using Rung = void (*)(engine::Settings&);
    static constexpr Rung kRungs[kStartupRungs] = {rung0, rung1, rung2, rung3, clearAnnouncement,
                                                   rung5, rung6, rung7};
    auto& settings = engine::Settings::get();
    const bool fromScratch = settings.getInt("firstLogin") == 0;
    int ran = 0;
    for (int n = 0; n < kStartupRungs; ++n) {
        if (settings.getInt("firstLogin") != n) continue;
        kRungs[n](settings);
        settings.setInt("firstLogin", n + 1);
        settings.flush();
        ++ran;
    }
    // The settings were lost on a folder that has a journal: what the player claimed comes back
    // over the defaults, so a lost settings file never pays a claim twice.
    if (mode == Ladder::Resume && fromScratch && ran > 0) CoinJournal::get().restoreMarks();
    if (ran > 0)
        engine::log("start-up ladder: %d rungs, firstLogin = %d", ran,
                    settings.getInt("firstLogin"));
    return ran;
}

}  // namespace reef
