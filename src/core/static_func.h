#pragma once
// The game's shared services: the player's file-backed figures, sound and music, the VIP rule,
// the state that the parts of a fishing visit share, the tables the game server may replace, and
// the entry to the server requests and the host call.
//
// Everything is class-level and used from the game thread only. The per-visit fields are reset by
// resume() when a fishing visit ends; the server-fed tables keep their last values until exit.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/coin_journal.h"
#include "core/online_services.h"
#include "odds/catch_odds.h"

namespace reef {

class StaticFunc {
  public:
    static constexpr int kPeriods = 3;      // capture periods 1, 2, 3
    static constexpr int kGailvTypes = 26;  // fish types 0 to 24 and the room boss (25)
    static constexpr int kCannonLevels = 15;
    static constexpr int kVipSteps = 10;

    using GailvTable = std::array<std::array<float, kGailvTypes>, kPeriods>;
    using BossTable = std::array<float, kCannonLevels>;

    // Capture chance in percent by period (row) and fish type (column), used offline.
    static constexpr GailvTable kBuiltinGailv = kBuiltinCatchChance;
    // Boss-room chance by cannon level until the server answers.
    static constexpr float kDefaultBossChance = kBuiltinBossChance;
    // The built-in boss-room chances by cannon level that resumeBossPara puts back.
    static constexpr BossTable kBuiltinBossPara = {
        0.33939f, 0.36456f, 0.3798f,  0.3798f,  0.38485f, 0.38864f, 0.38939f, 0.39394f,
        0.39545f, 0.39697f, 0.39838f, 0.39899f, 0.39939f, 0.39949f, 0.39949f};
    // Totals of "totalbuy.txt" at which the VIP levels 1 to 10 start.
    static constexpr std::array<int, kVipSteps> kVipThresholds = {0,   4,    20,   100,  300,
                                                                  500, 1000, 3000, 5000, 10000};

    StaticFunc(const StaticFunc&) = delete;
    StaticFunc& operator=(const StaticFunc&) = delete;

    // The one object; created on first use, kept until the process ends.
    static StaticFunc& getInstance();

    // --- player record: file-backed integers in the writable folder ---

    // The figure stored under name. A missing file is created holding the default (1000 for
    // "gameMoney.txt", 0 otherwise) and the default is returned; a file that exists but cannot be
    // read gives the default and is left alone.
    static int getFileData(std::string_view name);
    // Stores value as "%d". The file is replaced atomically, so a crash leaves the old or the new
    // figure, never a truncated one. Dropped (with a log line) when it cannot be written. A
    // change of coins or diamonds is written to the coin journal first, with its cause. Marks are
    // the other parts of the same change (record files by name, settings): one journal entry
    // carries them all, so a crash leaves all of the change or none of it.
    static void setFileData(std::string_view name, int value, CoinCause cause = CoinCause::Other,
                            const ClaimMarks& marks = {});
    // Adds delta to the stored figure, held at the int range (a record file edited up to the
    // limit never wraps round to a debt); returns the new figure. Journaled like setFileData.
    static int addFileData(std::string_view name, long long delta,
                           CoinCause cause = CoinCause::Other, const ClaimMarks& marks = {});
    // The start-up check of the coin journal against the record files (see CoinJournal); the
    // number of figures that differed.
    static int reconcileCoins();
    // True when the file exists and holds a whole number (what setFileData writes).
    static bool hasFileData(std::string_view name);
    // The default a missing file reads as.
    static int fileDefault(std::string_view name);

    // --- sound and music ---

    // Package path of a stored sound name: "name." -> "name.mp3", "name" (fruit-machine sounds)
    // -> "shuiguoji/music/name.mp3".
    static std::string soundPath(std::string_view name);
    // Effect id, 0 when sound is off or nothing plays.
    static unsigned playSound(std::string_view name, bool loop = false);
    static void buttonSound();
    // A random fruit-machine bet sound "ft_bet_fruit_1" to "ft_bet_fruit_8".
    static void buttonSound1();
    static void stopSound(unsigned id);
    static void stopEffect();
    // Music by index (0 hall, 1 a fishing tune, 2 boss, 3, 4, 5 slot panels); the index is kept
    // in musicNum even while sound is off.
    static void playMusic(int index);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    // The fishing tune 0 to 4 for a uniform draw r, never equal to last.
    static int nextTune(double r, int last);

    // --- rules and resets ---

    // VIP level 0 to 10 for a purchase total.
    static int getVipLevel(int total);
    // Puts every per-visit field back to its start-of-visit value and switches sound on.
    static void resume();
    static void resumeBossPara();
    // Releases a cached resource set: 1 the hall's, 2 the fishing scene's; others do nothing.
    static void removeSouce(int kind);

    // --- server requests and host operations (carried out by the installed OnlineServices) ---

    // Installs (or, with nullptr, removes) the implementation. Without one the calls only log.
    static void setOnlineServices(std::unique_ptr<OnlineServices> services);
    static void load_gailv1();
    static void getBossPara();
    static void getTime();
    static void checkGG();
    static void baidu_update();
    // Stores the code in item_index, then asks the host for that operation.
    static void buy_item(int code);
    // The device number the host reported: kept in the setting "DeviceNo", flushed at once.
    static void initDeviceNo(std::string_view deviceNo);

    // --- per-visit state (reset by resume) ---

    static inline float fish_level = 1.0f;   // capture period 1, 2 or 3
    static inline int roomType = 0;          // carousel room from 0, or 90 for the boss room
    static inline int sceneLowPao = 0;       // the room's lowest cannon level
    static inline int sceneHighPao = 0;      // the room's highest cannon level
    static inline int item_index = 0;        // code of the last host operation
    static inline int bigdie_index = 1;      // next "music/qpby_%d." number, 1 to 15
    static inline bool canPlayMusic = true;  // false silences music and effects
    static inline int musicNum = 1;          // music index last asked for
    static inline int musicIndex = -1;       // fishing tune 0 to 4 now playing
    static inline bool isBFing = false;      // freeze running
    static inline bool isJSing = false;      // rapid fire running
    static inline bool isfish_all = false;   // bomb pending
    static inline float TH_cdtime = 0;       // sky-fire timers
    static inline float TH_cdtime_cha = 0;
    static inline bool isBossing = false;      // a boss is on screen
    static inline int sbossTimes = 0;          // turn-backs of the little boss
    static inline int bossTimes = 0;           // turn-backs of the boss
    static inline bool isYuZhen = false;       // a fish tide is running
    static inline bool isJiaSu = false;        // fish run ten times as fast
    static inline bool isPause = false;        // a panel pauses the fishing scene
    static inline bool isXinshouTime = false;  // newcomer help on
    static inline long long nowTime = 0;  // server time; values up to 9999 mean "no answer yet"

    // --- server-fed tables (built-in values until an answer arrives) ---

    static inline GailvTable cFishGailv1 = kBuiltinGailv;
    // Thresholds of the capture-period draw, two per room group.
    static inline std::array<int, 8> cFishPers = kBuiltinCatchPeriods;
    static inline int cFishTime = 60;        // length of a capture period, seconds
    static inline bool cFishdenglu = false;  // the login reward also resets "first_time.txt"
    static inline int cFishgao = 4000;       // kept from the answer
    static inline BossTable bossGalvT = [] {
        BossTable t{};
        t.fill(kDefaultBossChance);
        return t;
    }();
    // The three tables above as the odds functions take them.
    static CatchTable catchTable() { return {cFishGailv1, cFishPers, bossGalvT}; }

  private:
    StaticFunc() = default;
    static OnlineServices* services();
};

}  // namespace reef
