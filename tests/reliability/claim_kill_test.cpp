// Every change that moves coins or diamonds together with other figures or flags lands whole or
// not at all, wherever the process dies: each row of the table is played by a script that is
// killed right after its 1st, 2nd, 3rd ... file write (REEFSHOT_KILL_AFTER_WRITES), then the game
// starts again in that folder. After each, the change's journal entry is there once with every
// part it carries on the record, or it is not there and no part moved; the record files hold the
// journal's figures. The fruit-table rows settle at the next start instead: what the player held
// (coins, stakes, the win on the table) comes back as it stood after some step of the play.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "core/coin_journal.h"
#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

using Parts = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, long long>>;

// From the title to the hall, with today's login reward already taken.
constexpr const char* kStart = "wait 1.5\ntap 512 230\nwait 2\n";
// The table, stakes on apple and lemon, GO and the lamps run to their end: under the fixed seed
// a win of 300 (a changed draw that wins nothing fails the row's last check, not silently).
constexpr const char* kFruitPlay =
    "tap 440 720\nwait 2\ntap 800 198\nwait 0.3\ntap 636 198\nwait 0.3\ntap 918 185\nwait 9\n";

struct Row {
    const char* name;
    const char* script;       // after kStart; ends with quit
    reef::CoinCause cause;    // of the change's entry
    Parts parts;              // record files and settings that move with its coins or diamonds
    Values files = {};        // written into the folder before the change
    Values settings = {};     // set in the settings before the change
    bool takeLogin = true;    // the folder has taken today's login reward
    bool fruit = false;       // a fruit-table row: checked by what the player holds
    const char* server = "";  // the answer of the redeem server, "" for none
    // Fruit rows: scripts (after kStart) of earlier steps of the same play, each ending with
    // quit; what they leave is also a state the row may come back to.
    std::vector<std::string> steps = {};
    int serverDelayMs = 0;  // the redeem server's answer comes this much later
    // Hold once the entry is there: parts written before it by the same change (a mission
    // stage's mark); as before the change without it.
    Values paidWith = {};
    // A state the change may rest in without its entry, still owed to the player (a stage done,
    // its slot owed): all of these hold, then.
    Values owing = {};
    // Kills after every write of a change that comes after many writes of play: the first kills
    // step by this many writes until the change has begun, then every write from a little before.
    int seekStep = 0;
};

// The relief-fund slot, once it is up: pull the lever, then claim.
constexpr const char* kSlotClaim =
    "wait 0.5\ndown 816 536\nmove 816 400\nmove 816 270\nup 816 270\nwait 1\ntap 512 229\n"
    "wait 1\nquit\n";
// Today's mission (the clock's day), its first stage one catch of fish 3 short of done.
const Values kStageOneShort = {
    {"MISION_next_time", 1766073600},
    {"rw_index.txt", 1},
    {"rw_num_1.txt", 29},
    {"rw_num_2.txt", 3},
    {"rw_num_3.txt", 1},
    {"rw_fishkind_1.txt", 3},
    {"rw_fishkind_2.txt", 15},
    {"rw_fishkind_3.txt", 24},
};

const Row kRows[] = {
    {"LoginReward",
     "tap 282 429\nwait 1\nquit\n",
     reef::CoinCause::LoginReward,
     {"LoginDays", "prevTime"},
     {},
     {},
     false},
    // 03:33 in UTC+8 under the fixed clock: the 02:00 chest.
    {"FreeGold",
     "tap 178 68\nwait 1.5\ntap 672 450\nwait 1\nquit\n",
     reef::CoinCause::FreeGold,
     {"zd_jiangli_2"}},
    // The hall pays it when its coins change next: here by the login reward.
    {"ReviewReward",
     "tap 282 429\nwait 1\nquit\n",
     reef::CoinCause::ReviewReward,
     {"deng_flag"},
     {},
     {{"deng_flag", 1}},
     false},
    {"VipPack",
     "tap 845 60\nwait 1.5\ntap 616 213\nwait 1\nquit\n",
     reef::CoinCause::VipPack,
     {"player_vip", "maxpao.txt", "totalbuy.txt", "vipLevel.txt", "first_time.txt"},
     {{"totalbuy.txt", 100}, {"first_time.txt", 1}}},
    {"ShopItem",
     "tap 579 60\nwait 1.5\ntap 491 271\nwait 1\nquit\n",
     reef::CoinCause::Shop,
     {"totalbuy.txt", "vipLevel.txt"},
     {{"totalbuy.txt", 16}}},
    // A VIP player's hall has no VIP button: the shop is one place further right.
    {"ShopItemFirstBuyBonus",
     "tap 645 60\nwait 1.5\ntap 491 271\nwait 1\nquit\n",
     reef::CoinCause::Shop,
     {"shouchong_1", "totalbuy.txt", "vipLevel.txt"},
     {{"totalbuy.txt", 16}},
     {{"player_vip", 1}}},
    {"CannonUnlock",
     "tap 445 60\nwait 1.5\ntap 430 384\nwait 1\nquit\n",
     reef::CoinCause::CannonUnlock,
     {"maxpao.txt"}},
    {"SkillPurchase", "tap 512 422\nwait 5\ntap 33 99\nwait 1\nquit\n", reef::CoinCause::Skill, {}},
    // One shot in room 1 tops the energy bar up: its diamond and the emptied bar.
    {"EnergyBar",
     "tap 512 422\nwait 5\ntap 512 500\nwait 1\nquit\n",
     reef::CoinCause::EnergyBar,
     {"sendMoney.txt"},
     {{"sendMoney.txt", 9999}}},
    {"PromoCode",
     "tap 603 720\nwait 1.5\ntap 616 387\ntype 135724\ntap 616 250\nwait 1\nquit\n",
     reef::CoinCause::PromoCode,
     {"guanzhuflag"}},
    {"Redeem",
     "tap 603 720\nwait 1.5\ntap 616 387\ntype GIFT-1\ntap 616 250\nwait 2\nquit\n",
     reef::CoinCause::Redeem,
     {"totalbuy.txt", "vipLevel.txt"},
     {{"totalbuy.txt", 16}},
     {},
     true,
     false,
     "1"},
    // The back key leaves the hall for the title while the panel waits for its answer: the
    // server has spent the code, so the reward is credited to the record on the screen up.
    {"RedeemAfterThePanelClosed",
     "tap 603 720\nwait 1.5\ntap 616 387\ntype GIFT-2\ntap 616 250\nkey back\nwait 30\nquit\n",
     reef::CoinCause::Redeem,
     {"totalbuy.txt", "vipLevel.txt"},
     {{"totalbuy.txt", 16}},
     {},
     true,
     false,
     "1",
     {},
     150},
    {"FruitStake",
     "tap 440 720\nwait 2\ntap 800 198\nwait 0.5\nquit\n",
     reef::CoinCause::FruitBet,
     {},
     {{"gameMoney.txt", 100000}},
     {},
     true,
     true},
    {"FruitWin",
     "%PLAY%quit\n",
     reef::CoinCause::FruitWin,
     {},
     {{"gameMoney.txt", 100000}},
     {},
     true,
     true},
    {"FruitGamble",
     "%PLAY%tap 742 430\nwait 4\nquit\n",
     reef::CoinCause::Gamble,
     {},
     {{"gameMoney.txt", 100000}},
     {},
     true,
     true,
     "",
     {"%PLAY%quit\n"}},
    {"FruitCollect",
     "%PLAY%tap 918 185\nwait 1\nquit\n",
     reef::CoinCause::FruitWin,
     {},
     {{"gameMoney.txt", 100000}},
     {},
     true,
     true,
     "",
     {"%PLAY%quit\n"}},
    // A hall fish carries it while the player holds no diamond: tapped wherever it swims.
    {.name = "DiamondPickup",
     .script = "tapnode diamond_pickup 300\nwait 4\nquit\n",
     .cause = reef::CoinCause::DiamondFish,
     .parts = {"zuanshiNums"},
     .files = {{"nengLiang.txt", 0}}},
    // A stage's slot left owed (a game killed while it was up): room 1 opens it again.
    {.name = "ReliefSlot",
     .script = "tap 512 422\nwait 5\n%SLOT%",
     .cause = reef::CoinCause::Slot,
     .parts = {"lj_owed"},
     .settings = {{"MISION_next_time", 1766073600}, {"rw_index.txt", 2}, {"lj_owed", 1}}},
    // Fire held in room 1 until the seeded play catches the stage's last fish (after 31 shots;
    // the slot that opens then pauses the firing): the stage is marked done with its slot owed,
    // and the slot pays.
    {.name = "MissionPrize",
     .script = "tap 512 422\nwait 5\ndown 512 500\nwait 15\nup 512 500\nwait 1\n%SLOT%",
     .cause = reef::CoinCause::Slot,
     .parts = {"lj_owed"},
     .settings = kStageOneShort,
     .paidWith = {{"rw_index.txt", 2}},
     .owing = {{"rw_index.txt", 2}, {"lj_owed", 1}},
     .seekStep = 12},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string expand(std::string script) {
    for (const auto& [mark, text] : {std::pair{"%PLAY%", kFruitPlay}, {"%SLOT%", kSlotClaim}}) {
        const auto at = script.find(mark);
        if (at != std::string::npos) script.replace(at, std::strlen(mark), text);
    }
    return kStart + script;
}

// The journal's entries after `afterSeq`, with their marks, and its last figures.
struct Journal {
    std::vector<std::pair<reef::CoinEntry, reef::ClaimMarks>> entries;
    std::map<bool, long long> figure;
    long long lastSeq = 0;
};

Journal readJournal(const fs::path& data, long long afterSeq) {
    Journal j;
    std::istringstream in(readFile(data / reef::CoinJournal::kFileName));
    for (std::string line; std::getline(in, line);) {
        reef::ClaimMarks marks;
        const auto e = reef::CoinJournal::parseLine(line, &marks);
        if (!e) continue;
        j.figure[e->diamonds] = e->after;
        j.lastSeq = std::max(j.lastSeq, e->seq);
        if (e->seq > afterSeq) j.entries.emplace_back(*e, marks);
    }
    return j;
}

// A part's value on the record: a record file by name, else a setting (0 when missing).
long long partValue(const fs::path& data, const engine::Settings& s, const std::string& part) {
    if (part.ends_with(".txt") && fs::exists(data / part)) return fileNumber(data / part);
    if (part.ends_with(".txt") && reef::CoinJournal::isFileMark(part)) return 0;
    return s.getInt64(part);
}

// Answers the redeem request with a set body.
class RedeemServer {
  public:
    RedeemServer(std::string answer, int delayMs) : answer_(std::move(answer)) {
        server_.Post("/google/v1/gift.php",
                     [this, delayMs](const httplib::Request&, httplib::Response& r) {
                         std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                         r.set_content(answer_, "text/plain");
                     });
        server_.Post("/google/v1/gift_hand.php", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RedeemServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::string answer_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class CompositeKill : public ::testing::TestWithParam<Row> {
  protected:
    std::optional<int> run(const fs::path& data, const std::string& script,
                           const std::string& killAfter = "") {
        writeFile(tmp_ / "run.script", script);
        auto args = gameArgs(data, tmp_ / "reefshot.conf", server_ ? server_->url() : "");
        args.insert(args.end(), {"--package", packageDir().string(), "--store", "approve",
                                 "--script", (tmp_ / "run.script").string()});
        if (!killAfter.empty()) ::setenv("REEFSHOT_KILL_AFTER_WRITES", killAfter.c_str(), 1);
        Game game(args, tmp_ / "log");
        ::unsetenv("REEFSHOT_KILL_AFTER_WRITES");
        return game.wait(60);
    }
    // A copy of the primed folder, the script run in it, then a start that reads it back.
    void replay(const fs::path& primed, const fs::path& data, const std::string& script) {
        fs::remove_all(data);
        fs::copy(primed, data, fs::copy_options::recursive);
        ASSERT_EQ(run(data, script), 0) << readFile(tmp_ / "log");
    }
    TempDir tmp_;
    std::unique_ptr<RedeemServer> server_;
};

TEST_P(CompositeKill, AllOfTheChangeOrNoneAtEveryWrite) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    const Row& row = GetParam();
    if (*row.server) server_ = std::make_unique<RedeemServer>(row.server, row.serverDelayMs);

    // A folder through its first start (and today's login reward), then the row's figures.
    const fs::path primed = tmp_ / "primed";
    fs::create_directories(primed);
    ASSERT_EQ(run(primed,
                  std::string(kStart) + (row.takeLogin ? "tap 282 429\nwait 3\n" : "") + "quit\n"),
              0)
        << readFile(tmp_ / "log");
    for (const auto& [name, value] : row.files) writeFile(primed / name, std::to_string(value));
    {
        engine::Settings s;
        ASSERT_TRUE(s.open(primed / "settings.txt"));
        for (const auto& [key, value] : row.settings) s.setInt64(key, value);
        ASSERT_TRUE(s.flushAndWait());
    }
    // A start takes the edited figures over, so the change starts from a quiet journal.
    ASSERT_EQ(run(primed, "wait 1\nquit\n"), 0) << readFile(tmp_ / "log");
    const long long primedSeq = readJournal(primed, 0).lastSeq;
    engine::Settings primedSettings;
    ASSERT_TRUE(primedSettings.open(primed / "settings.txt"));
    std::map<std::string, long long> before;
    for (const auto& part : row.parts) before[part] = partValue(primed, primedSettings, part);
    for (const auto& [part, value] : row.paidWith)
        before[part] = partValue(primed, primedSettings, part);
    const long long coins0 = fileNumber(primed / "gameMoney.txt");
    const long long bonus0 = primedSettings.getInt64("m_bonus_num");

    // What a fruit row may come back to: before the play, or as any step of it left things.
    std::set<long long> allowed = {coins0};
    long long fullFinal = coins0;  // what the whole play leaves
    if (row.fruit) {
        std::vector<std::string> steps = row.steps;
        steps.push_back(row.script);
        for (const auto& step : steps) {
            replay(primed, tmp_ / "step", expand(step));
            if (HasFatalFailure()) return;
            fullFinal = fileNumber(tmp_ / "step" / "gameMoney.txt");
            allowed.insert(fullFinal);
        }
    }

    const std::string script = expand(row.script);
    int kills = 0, whole = 0, owed = 0;
    bool finished = false;
    std::map<long long, int> landed;  // coins after the restart, by kills
    bool seeking = row.seekStep > 0;
    int lastQuiet = 0;   // the last kill that left nothing of the change, while seeking
    bool quiet = false;  // this kill did
    const auto next = [&](int n) {
        if (!seeking) return n + 1;
        if (quiet && !finished) {
            lastQuiet = n;
            return n + row.seekStep;
        }
        // The change began within the last step (or the play ended): every write from before.
        seeking = false;
        finished = false;
        return std::max(lastQuiet - row.seekStep, 0) + 1;
    };
    for (int n = 1; n <= 400 && !finished; n = next(n)) {
        quiet = false;
        SCOPED_TRACE(std::string(row.name) + ", killed after write " + std::to_string(n));
        const fs::path data = tmp_ / "data";
        fs::remove_all(data);
        fs::copy(primed, data, fs::copy_options::recursive);
        const auto status = run(data, script, std::to_string(n));
        ASSERT_TRUE(status) << "the run hung";
        if (*status == 0) {
            finished = true;  // fewer writes than n: the whole change ran
        } else {
            ASSERT_EQ(*status, 128 + SIGKILL) << readFile(tmp_ / "log");
            ++kills;
        }
        // The next start reads the journal back (the title is enough).
        ASSERT_EQ(run(data, "wait 1\nquit\n"), 0) << readFile(tmp_ / "log");

        const Journal j = readJournal(data, primedSeq);
        engine::Settings s;
        ASSERT_TRUE(s.open(data / "settings.txt"));
        const long long coins = fileNumber(data / "gameMoney.txt");
        EXPECT_EQ(coins, j.figure.at(false)) << "the coin file holds the journal's figure";
        if (j.figure.count(true)) {
            EXPECT_EQ(fileNumber(data / "nengLiang.txt"), j.figure.at(true));
        }
        // A record file is never ahead of its line: the start found nothing changed by hand.
        for (const auto& e : j.entries)
            EXPECT_NE(e.first.cause, reef::CoinCause::Reconcile)
                << "a record write before its line";

        if (row.fruit) {
            // Settled at start: nothing left on the table, the running balance moved with
            // every coin of it, and the player holds what some step of the play left.
            EXPECT_EQ(s.getInt("sg_stakes"), 0);
            EXPECT_EQ(s.getInt("sg_win"), 0);
            EXPECT_EQ(s.getInt64("m_bonus_num") - bonus0, -(coins - coins0));
            EXPECT_TRUE(allowed.count(coins)) << coins;
            ++landed[coins];
            if (finished) {
                EXPECT_EQ(coins, fullFinal);
            }
            continue;
        }
        std::vector<const std::pair<reef::CoinEntry, reef::ClaimMarks>*> mine;
        for (const auto& e : j.entries)
            if (e.first.cause == row.cause) mine.push_back(&e);
        ASSERT_LE(mine.size(), 1u) << "paid twice";
        if (finished) {
            EXPECT_EQ(mine.size(), 1u) << "the change never ran";
        }
        if (mine.empty()) {
            const bool owing = !row.owing.empty() &&
                               std::all_of(row.owing.begin(), row.owing.end(), [&](const auto& v) {
                                   return partValue(data, s, v.first) == v.second;
                               });
            if (owing) {
                ++owed;
                continue;
            }
            quiet = true;
            for (const auto& part : row.parts)
                EXPECT_EQ(partValue(data, s, part), before[part]) << part << " moved alone";
            for (const auto& [part, value] : row.paidWith)
                EXPECT_EQ(partValue(data, s, part), before[part]) << part << " moved alone";
            continue;
        }
        ++whole;
        const auto& marks = mine.front()->second;
        for (const auto& part : row.parts) {
            const auto it = std::find_if(marks.begin(), marks.end(),
                                         [&](const auto& m) { return m.first == part; });
            ASSERT_NE(it, marks.end()) << part << " is not in the change's entry";
            EXPECT_EQ(partValue(data, s, part), it->second) << part;
        }
        for (const auto& [part, value] : row.paidWith) EXPECT_EQ(partValue(data, s, part), value);
    }
    EXPECT_TRUE(finished) << "the change never ran to its end";
    EXPECT_GT(kills, 2);
    if (row.fruit) {
        EXPECT_GT(allowed.size(), row.cause == reef::CoinCause::FruitBet ? 0u : 1u)
            << "the play won nothing: the row tests nothing past the stake";
        std::string left;
        for (const auto& [c, count] : landed)
            left += " " + std::to_string(c - coins0) + " x" + std::to_string(count);
        std::printf("[ figures ] %s: %d kills; coins after the restart:%s\n", row.name, kills,
                    left.c_str());
    } else {
        EXPECT_GT(whole, 0);
        if (!row.owing.empty()) {
            EXPECT_GT(owed, 0) << "no kill left the change owed: the row tests nothing between";
        }
        const std::string owing = row.owing.empty() ? "" : ", owed after " + std::to_string(owed);
        std::printf("[ figures ] %s: %d kills, whole after %d%s, none after %d\n", row.name,
                    kills, whole - 1, owing.c_str(), kills - whole + 1 - owed);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, CompositeKill, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

// RESET MY SAVE after claims, then starts: the new player gets none of the old claims back and
// its first coins are the welcome figure, not minus the old balance.
TEST(ResetMySave, StaysAResetAcrossStarts) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    auto run = [&](const std::string& script) {
        writeFile(tmp / "run.script", script);
        auto args = gameArgs(data, tmp / "reefshot.conf");
        args.insert(args.end(), {"--package", packageDir().string(), "--script",
                                 (tmp / "run.script").string()});
        return Game(args, tmp / "log").wait(60);
    };
    // Today's login reward and the 02:00 chest, then settings, RESET MY SAVE, RESET.
    ASSERT_EQ(run(std::string(kStart) +
                  "tap 282 429\nwait 3\ntap 178 68\nwait 1.5\ntap 672 450\nwait 1\nkey back\n"
                  "wait 1\nquit\n"),
              0)
        << readFile(tmp / "log");
    ASSERT_GT(fileNumber(data / "gameMoney.txt"), 2000);
    ASSERT_EQ(run(std::string(kStart) + "tap 534 718\nwait 1.5\ntap 611 227\nwait 1\n"
                                        "tap 631 289\nwait 1\nquit\n"),
              0)
        << readFile(tmp / "log");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_EQ(run("wait 1\nquit\n"), 0) << readFile(tmp / "log");
        EXPECT_EQ(readFile(tmp / "log").find("marked again"), std::string::npos);
        EXPECT_EQ(fileNumber(data / "gameMoney.txt"), 2000);
        engine::Settings s;
        ASSERT_TRUE(s.open(data / "settings.txt"));
        EXPECT_EQ(s.getInt("LoginDays"), 0);
        EXPECT_EQ(s.getInt64("prevTime"), 0);
        EXPECT_NE(s.getInt("zd_jiangli_2"), 1);
        const Journal j = readJournal(data, 0);
        ASSERT_FALSE(j.entries.empty());
        EXPECT_EQ(j.entries.front().first.cause, reef::CoinCause::FirstRun);
        EXPECT_EQ(j.entries.front().first.amount, 2000) << "not minus the old balance";
        for (const auto& [e, marks] : j.entries) EXPECT_FALSE(e.claim) << e.seq;
    }
}

// The settings file deleted or damaged after today's login reward and chest: the next start runs
// the first-run ladder again, and the claims come back over its defaults, so going to the hall and
// tapping where the login panel's button would be pays nothing twice.
TEST(LostSettings, NeverPayAClaimTwice) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    for (const char* damage : {"", "garbage\n\x01\x02 not settings\n"}) {
        SCOPED_TRACE(*damage ? "damaged" : "deleted");
        TempDir tmp;
        const fs::path data = tmp / "data";
        fs::create_directories(data);
        auto run = [&](const std::string& script) {
            writeFile(tmp / "run.script", script);
            auto args = gameArgs(data, tmp / "reefshot.conf");
            args.insert(args.end(), {"--package", packageDir().string(), "--script",
                                     (tmp / "run.script").string()});
            return Game(args, tmp / "log").wait(60);
        };
        const std::string claims = std::string(kStart) +
                                   "tap 282 429\nwait 3\ntap 178 68\nwait 1.5\ntap 672 450\n"
                                   "wait 1\nkey back\nwait 1\nquit\n";
        ASSERT_EQ(run(claims), 0) << readFile(tmp / "log");
        const long long coins = fileNumber(data / "gameMoney.txt");
        if (*damage)
            writeFile(data / "settings.txt", damage);
        else
            fs::remove(data / "settings.txt");
        for (int again = 0; again < 2; ++again) ASSERT_EQ(run(claims), 0) << readFile(tmp / "log");
        EXPECT_EQ(fileNumber(data / "gameMoney.txt"), coins);
        int paid = 0;
        for (const auto& [e, marks] : readJournal(data, 0).entries)
            if (e.cause == reef::CoinCause::LoginReward || e.cause == reef::CoinCause::FreeGold)
                ++paid;
        EXPECT_EQ(paid, 2);
        engine::Settings s;
        ASSERT_TRUE(s.open(data / "settings.txt"));
        EXPECT_EQ(s.getInt("LoginDays"), 1);
        // The chest's day starts again without its day setting, but its paid period is back.
        EXPECT_GT(s.getInt64("zd_paid_period"), 0);
    }
}

// A kill while the lamps run: the play was drawn at GO, so the next start settles exactly that
// outcome, the stakes spent (a player who sees a losing run and kills the game gets nothing back)
// and a win paid once. The game runs in real time here so the kill lands mid-run, whatever writes
// the play makes. A balance below zero makes the house pick the lamp that pays least: with two
// fruits staked that pays nothing, with all eight it is a 3x lamp (300).
struct LampRun {
    const char* name;
    const char* bets;       // at the table, before GO
    int stakes;             // of 100 each
    std::set<long long> win;  // what the drawn play (or gamble) may pay
    const char* afterGo = "";  // what the player does after GO
    int killMs = 2300;         // after the last stake
};

const LampRun kLampRuns[] = {
    {"LosingPlay", "tap 800 198\nwait 0.3\ntap 636 198\nwait 0.3\n", 2, {0}},
    {"WinningPlay", "tap 160 261\nwait 0.3\n", 8, {300}},
    // The 300 won, then a side of the gamble chosen; killed while its dial spins (it takes
    // 3.5 s): doubled or lost, never the 300 it started from.
    {"Gamble", "tap 160 261\nwait 0.3\n", 8, {0, 600}, "wait 5.5\ntap 742 430\n", 7600},
};

void PrintTo(const LampRun& c, std::ostream* os) { *os << c.name; }

class LampRunKill : public ::testing::TestWithParam<LampRun> {
  protected:
    std::vector<std::string> args(const fs::path& data, bool fixedDt) {
        auto a = gameArgs(data, tmp_ / "reefshot.conf");
        if (!fixedDt) a.erase(std::find(a.begin(), a.end(), "--fixed-dt"));
        a.insert(a.end(), {"--package", packageDir().string(), "--store", "approve", "--script",
                           (tmp_ / "run.script").string()});
        return a;
    }
    std::optional<int> run(const fs::path& data, const std::string& script) {
        writeFile(tmp_ / "run.script", script);
        Game game(args(data, true), tmp_ / "log");
        return game.wait(60);
    }
    TempDir tmp_;
};

TEST_P(LampRunKill, TheDrawnOutcomeStands) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    const LampRun& c = GetParam();
    const fs::path data = tmp_ / "data";
    fs::create_directories(data);
    ASSERT_EQ(run(data, std::string(kStart) + "tap 282 429\nwait 3\nquit\n"), 0)
        << readFile(tmp_ / "log");
    writeFile(data / "gameMoney.txt", "100000");
    {
        engine::Settings s;
        ASSERT_TRUE(s.open(data / "settings.txt"));
        s.setInt64("m_bonus_num", -100000);
        s.setInt64("fruit_xinshou", 1);
        ASSERT_TRUE(s.flushAndWait());
    }
    ASSERT_EQ(run(data, "wait 1\nquit\n"), 0) << readFile(tmp_ / "log");
    const long long seq0 = readJournal(data, 0).lastSeq;
    const long long coins0 = fileNumber(data / "gameMoney.txt");

    // Killed mid-show, about two seconds into the lamp run (it takes over four, then half a
    // second to show the result) or into the gamble's dial: the stakes' entries say when GO is.
    writeFile(tmp_ / "run.script", std::string(kStart) + "tap 440 720\nwait 2\n" + c.bets +
                                       "tap 918 185\n" + c.afterGo + "wait 30\nquit\n");
    {
        Game game(args(data, false), tmp_ / "log");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        int staked = 0;
        while (staked < c.stakes && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            staked = 0;
            for (const auto& e : readJournal(data, seq0).entries)
                if (e.first.cause == reef::CoinCause::FruitBet && e.first.amount < 0) ++staked;
        }
        ASSERT_EQ(staked, c.stakes) << "the stakes were never placed\n" << readFile(tmp_ / "log");
        std::this_thread::sleep_for(std::chrono::milliseconds(c.killMs));
        game.kill(SIGKILL);
        ASSERT_EQ(game.wait(10), 128 + SIGKILL) << "the run ended before the kill";
    }

    // Two starts: the first settles the table, the second must find nothing more to pay.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        ASSERT_EQ(run(data, "wait 1\nquit\n"), 0) << readFile(tmp_ / "log");
        const Journal j = readJournal(data, seq0);
        long long won = 0;
        int wins = 0;
        for (const auto& e : j.entries) {
            EXPECT_NE(e.first.cause, reef::CoinCause::FruitRefund) << "a drawn play refunded";
            if (e.first.cause == reef::CoinCause::FruitWin) {
                won += e.first.amount;
                ++wins;
            }
        }
        EXPECT_TRUE(c.win.count(won)) << won;
        EXPECT_EQ(wins, won > 0 ? 1 : 0) << "the win paid more than once";
        EXPECT_EQ(fileNumber(data / "gameMoney.txt"), coins0 - 100 * c.stakes + won);
        engine::Settings s;
        ASSERT_TRUE(s.open(data / "settings.txt"));
        EXPECT_EQ(s.getInt("sg_stakes"), 0);
        EXPECT_EQ(s.getInt("sg_win"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, LampRunKill, ::testing::ValuesIn(kLampRuns),
                         [](const ::testing::TestParamInfo<LampRun>& p) { return p.param.name; });

}  // namespace
}  // namespace reliability
