// The store's cases, each run on SQLite and on PostgreSQL.
#include "store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

#include "database.h"
#include "server/store_engines.h"

namespace {

using reefserver::RedeemOutcome;
using reefserver::Store;
using testsupport::Engine;
using testsupport::EngineTest;

// Runs the store's public calls once per engine, each case on the empty target() that EngineTest
// prepares in SetUp. The cases pass times in as plain seconds, so expiry, counting windows,
// retention and daily figures are tested at exact boundaries without waiting. Where stored state
// matters, a case closes what it opened in an inner block and opens a new Store on the same
// target; the migration case first builds its tables by hand through openDatabase. The file-mode
// test at the end is a plain TEST, since it needs a SQLite file on disk.
class StoreTest : public EngineTest {};

TEST_P(StoreTest, OneUseCodePaysOnceWhetherOrNotItIsAcknowledged) {
    Store s(target());
    // The arguments are code, reward, uses and expiry. The expiry of 100,000 lies far beyond every
    // time used below, so the refusals can only come from the spent use.
    s.createCode("GOLD", 150000, 1, 100'000);
    const auto first = s.redeem("GOLD", "a", 100);
    ASSERT_EQ(first.outcome, RedeemOutcome::Redeemed);
    EXPECT_EQ(first.reward, 150000);
    EXPECT_EQ(s.usesLeft("GOLD"), 0);  // spent when answered
    // Never acknowledged: an hour later the code is still spent, for everyone.
    for (const long long later : {101LL, 100LL + 601, 100LL + 3600})
        EXPECT_EQ(s.redeem("GOLD", "a", later).outcome, RedeemOutcome::Invalid) << later;
    EXPECT_EQ(s.redeem("GOLD", "b", 200).outcome, RedeemOutcome::Invalid);
    // The acknowledgement records the delivery once; it gives nothing back.
    EXPECT_TRUE(s.acknowledge("GOLD", "a", 4000));
    // True comes back just for the first acknowledgement by a client that redeemed the code; a
    // repeat by "a" and a call by "b", who was refused, both give false.
    EXPECT_FALSE(s.acknowledge("GOLD", "a", 4001));
    EXPECT_FALSE(s.acknowledge("GOLD", "b", 4002));
    EXPECT_EQ(s.usesLeft("GOLD"), 0);
    EXPECT_EQ(s.redemptions("GOLD"), 1);
}

TEST_P(StoreTest, ExpiredUnknownAndSqlLookingCodesAreRefused) {
    Store s(target());
    s.createCode("OLD", 5, 3, 500);
    // The expiry second itself is already too late: 499 pays and 500 is refused, although two uses
    // are left.
    EXPECT_EQ(s.redeem("OLD", "a", 499).outcome, RedeemOutcome::Redeemed);
    EXPECT_EQ(s.redeem("OLD", "a", 500).outcome, RedeemOutcome::Invalid);
    // "old" differs from the stored "OLD" only in case, so the lookup has to be case-sensitive.
    for (const char* code : {"nope", "' OR 1=1 --", "OLD'; DROP TABLE codes; --", "", "old"})
        EXPECT_EQ(s.redeem(code, "c", 10).outcome, RedeemOutcome::Invalid) << code;
    // 3 uses less the one paid at 499; refused attempts take none.
    EXPECT_EQ(s.usesLeft("OLD"), 2);  // the table survived
}

TEST_P(StoreTest, ManyRedeemingAtOncePayEachUseOnce) {
    Store s(target(), 8);
    s.createCode("RUSH", 7, 3, 100'000);
    // Atomic because all 16 client threads may increment it.
    std::atomic<int> paid{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 16; ++i)
        clients.emplace_back([&, i] {
            // 16 clients with 5 tries each make 80 attempts on 3 uses, so a read of the count that
            // is not tied to its decrement would show up as more than 3 payments.
            for (int k = 0; k < 5; ++k)
                if (s.redeem("RUSH", "c" + std::to_string(i), 10).outcome == RedeemOutcome::Redeemed) ++paid;
        });
    // All threads must end before the counts are read and before s, which they hold by reference,
    // goes away.
    for (auto& c : clients) c.join();
    EXPECT_EQ(paid, 3);
    EXPECT_EQ(s.usesLeft("RUSH"), 0);
    EXPECT_EQ(s.redemptions("RUSH"), 3);
}

TEST_P(StoreTest, AnnouncementsTakeOneSequenceOfVersions) {
    Store s(target(), 8);
    EXPECT_FALSE(s.latestAnnouncement());
    std::string error;
    // A hyphen is refused in the title and in the content, and a title may have 255 characters but
    // not 256. Two of the five are accepted.
    for (const auto& [title, content, ok] : std::vector<std::tuple<std::string, std::string, bool>>{
             {"Hello", "World", true},
             {"Half-price", "x", false},
             {"ok", "a-b", false},
             {std::string(256, 'x'), "ok", false},
             {std::string(255, 'x'), "ok", true}})
        EXPECT_EQ(s.publish(title, content, &error), ok) << title;
    std::vector<std::thread> publishers;
    for (int i = 0; i < 8; ++i)
        publishers.emplace_back([&s, i] {
            // The error pointer may be null when the caller does not want the reason.
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(s.publish("n" + std::to_string(i), "c", nullptr));
        });
    for (auto& p : publishers) p.join();
    const auto a = s.latestAnnouncement();
    ASSERT_TRUE(a);
    // The two accepted above plus 8 threads × 3 give 26. This holds only if refused texts use up
    // no version and no two concurrent publishers share one.
    EXPECT_EQ(a->version, 2 + 24);
}

TEST_P(StoreTest, BackupsKeepTheirHistoryAndEveryByteAcrossReopen) {
    // The literal has 9 bytes, so the length of 10 takes in its terminating NUL. With the second
    // NUL and the "z" the id is 12 bytes, including control characters and 0xff, which is not
    // valid UTF-8; storage that stops at a NUL or insists on valid text would fail here.
    const std::string odd = std::string("u\n1\t\x1b[2J\xff", 10) + std::string(1, '\0') + "z";
    {
        // This store is destroyed at the end of the block, so the reads below come from a newly
        // opened one.
        Store s(target());
        s.addBackup("u1", "userid=u1&gamemoney=1", 1);
        s.addBackup(odd, "userid=" + odd, 2);
        s.addBackup("u1", "userid=u1&gamemoney=2", 3);
        s.setTable("gailv", "10%20%-");
    }
    Store s(target());
    const auto h = s.backups("u1");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].body, "userid=u1&gamemoney=1");
    EXPECT_EQ(h[1].body, "userid=u1&gamemoney=2");
    EXPECT_EQ(h[1].receivedAt, 3);
    ASSERT_EQ(s.backups(odd).size(), 1u);
    EXPECT_EQ(s.backups(odd)[0].body, "userid=" + odd);
    EXPECT_EQ(s.backupCount(), 3);
    // value_or turns a missing table into a plain mismatch instead of reading an empty optional.
    EXPECT_EQ(s.table("gailv").value_or(""), "10%20%-");
    EXPECT_FALSE(s.table("boss"));
    EXPECT_EQ(s.storedSchemaVersion(), Store::schemaVersion);
}

TEST_P(StoreTest, EventCountsAreKeptPerKeyOverASlidingWindow) {
    Store s(target());
    EXPECT_EQ(s.events("k", 60, 120), 0);
    EXPECT_EQ(s.countEvent("k", 60, 120), 1);
    EXPECT_EQ(s.countEvent("k", 60, 179), 2);
    EXPECT_EQ(s.countEvent("other", 60, 179), 1);
    EXPECT_EQ(s.events("k", 60, 150), 2);
    // The last minute's 2 count whole at its end, half of them half a minute on, none a minute on.
    EXPECT_EQ(s.events("k", 60, 180), 2);
    EXPECT_EQ(s.events("k", 60, 210), 1);
    EXPECT_EQ(s.countEvent("k", 60, 210), 2);
    EXPECT_EQ(s.countEvent("k", 60, 211, -1), 1);  // taken back: the last minute's share remains
    EXPECT_EQ(s.events("k", 60, 300), 0);
}

TEST_P(StoreTest, RetentionKeepsRecentDailyThenLatest) {
    constexpr long long day = 86400;
    const long long now = 1000 * day;
    Store s(target());
    // Player a: three a day for 100 days; player b: one backup long ago, the only one.
    for (long long d = 100; d >= 1; --d)
        for (long long k = 0; k < 3; ++k) s.addBackup("a", "a" + std::to_string(d) + "-" + std::to_string(k), now - d * day + k * 60);
    s.addBackup("b", "b-old", now - 400 * day);
    // Player c comes back after 300 days: the backup it left goes once a newer one is stored.
    s.addBackup("c", "c-old", now - 300 * day);
    s.addBackup("c", "c-back", now - 3600);
    // The redeem log keeps 90 days.
    s.noteRedeem(RedeemOutcome::Invalid, now - 100 * day);
    s.noteRedeem(RedeemOutcome::Invalid, now - 10 * day);
    s.addBackup("a", "a-now", now);
    long long pruned = 0;
    for (bool more = true; more;) {
        const auto step = s.prune({7, 90}, now, 25);
        EXPECT_LE(step.deleted, 25);
        pruned += step.deleted;
        more = step.more;
    }
    const auto a = s.backups("a");
    // Days 1 to 7 back: all 21; days 8 to 90: the last of each day, 83; older: none, since the
    // player has newer ones; and the backup of now.
    EXPECT_EQ(a.size(), 21u + 83u + 1u);
    std::set<std::string> kept;
    for (const auto& b : a) kept.insert(b.body);
    EXPECT_TRUE(kept.count("a-now"));
    EXPECT_TRUE(kept.count("a1-0") && kept.count("a1-1") && kept.count("a1-2"));  // last 7 days: all
    EXPECT_TRUE(kept.count("a30-2"));                                          // daily: the day's last
    EXPECT_FALSE(kept.count("a30-0") || kept.count("a30-1"));
    EXPECT_FALSE(kept.count("a95-2"));  // beyond 90 days: only a player's latest stays
    ASSERT_EQ(s.backups("b").size(), 1u);
    ASSERT_EQ(s.backups("c").size(), 1u);
    EXPECT_EQ(s.backups("c")[0].body, "c-back");
    EXPECT_EQ(s.backupCount(), static_cast<long long>(a.size()) + 2);
    EXPECT_EQ(pruned, 301 - 105 + 1);
    EXPECT_EQ(s.activity(now - 100 * day, 1)[0].refused, 0);
    EXPECT_EQ(s.activity(now - 10 * day, 1)[0].refused, 1);
    const auto after = s.prune({7, 90}, now, 25);  // nothing more to do
    EXPECT_EQ(after.deleted, 0);
    EXPECT_FALSE(after.more);
}

// A database made by the first version of the server: no version record, and a reservation
// whose reward was answered but never acknowledged.
TEST_P(StoreTest, FirstSchemaIsMigratedForwardAndItsAnsweredRewardsCountAsSpent) {
    {
        // Session and database are closed at the end of this block, before Store opens the same
        // target and migrates it.
        auto db = reefserver::openDatabase(target(), 1);
        auto s = db->session();
        const bool pg = GetParam() == Engine::Postgres;
        // The byte-string and auto-numbering column types differ between the engines; the rest of
        // the SQL is shared.
        const std::string text = pg ? "BYTEA" : "TEXT", id = pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY";
        s->run("CREATE TABLE codes(code " + text + " PRIMARY KEY, reward BIGINT NOT NULL, uses_left BIGINT NOT NULL, "
               "expires_at BIGINT NOT NULL)");
        s->run("CREATE TABLE reservations(id " + id + ", code " + text + " NOT NULL, client " + text +
               " NOT NULL, reserved_at BIGINT NOT NULL)");
        s->run("CREATE TABLE failures(client " + text + " NOT NULL, at BIGINT NOT NULL)");
        // Two uses are stored while one reservation is open. Migration turns that reservation into
        // a redemption and takes its use: 2 - 1 = 1 left, with 1 redemption.
        s->run("INSERT INTO codes VALUES(?1, 500, 2, 100000)", {std::string("OLD")});
        s->run("INSERT INTO reservations(code, client, reserved_at) VALUES(?1, ?2, 5)",
               {std::string("OLD"), std::string("a")});
    }
    Store s(target());
    EXPECT_EQ(s.storedSchemaVersion(), Store::schemaVersion);
    EXPECT_EQ(s.usesLeft("OLD"), 1);
    EXPECT_EQ(s.redemptions("OLD"), 1);
    // The migrated redemption still waits for its acknowledgement, so the client that got the
    // answer earlier can confirm it now.
    EXPECT_TRUE(s.acknowledge("OLD", "a", 10));
    EXPECT_EQ(s.redeem("OLD", "b", 10).outcome, RedeemOutcome::Redeemed);
    EXPECT_EQ(s.redeem("OLD", "c", 10).outcome, RedeemOutcome::Invalid);
    Store again(target());  // opening a current schema changes nothing
    // Client b took the last use. A migration applied a second time would have changed this
    // figure.
    EXPECT_EQ(again.usesLeft("OLD"), 0);
}

TEST_P(StoreTest, TheConsoleFiguresComeFromBackupsRedeemsAndCodes) {
    Store s(target());
    // today is a multiple of a day, so small offsets stay within the day and today - day lands in
    // the one before.
    const long long day = 86400, today = 20'000 * day;
    s.addBackup("7588", "userid=7588&gamemoney=2000&gamezuanshi=20", today - 3 * day + 5);
    s.addBackup("7588", "userid=7588&gamemoney=2600&gamezuanshi=18", today + 10);
    s.addBackup("9001", "userid=9001&gamemoney=150000&gamezuanshi=5", today + 20);
    s.addBackup("9001", "userid=9001&gamemoney=abc", today + 30);  // unreadable figures count as 0
    s.noteRedeem(RedeemOutcome::Redeemed, today + 1);
    s.noteRedeem(RedeemOutcome::Invalid, today + 2);
    s.noteRedeem(RedeemOutcome::Invalid, today - day);
    s.noteRedeem(RedeemOutcome::Throttled, today + 3);

    // The result is oldest first and ends with the day that holds the given time: index 29 is
    // today, 28 yesterday and 26 three days ago. Days without records still have an entry, hence
    // 30.
    const auto days = s.activity(today + 100, 30);
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.back().dayStart, today);
    // Players are counted once a day and backups each time: 7588 sent one today and 9001 two,
    // making 2 players and 3 backups.
    EXPECT_EQ(days.back().players, 2);
    EXPECT_EQ(days.back().backups, 3);
    EXPECT_EQ(days.back().redeemed, 1);
    EXPECT_EQ(days.back().refused, 1);
    EXPECT_EQ(days.back().throttled, 1);
    EXPECT_EQ(days[28].refused, 1);
    EXPECT_EQ(days[26].backups, 1);

    const auto held = s.latestHoldings();
    // One entry per player, taken from the newest backup. For 9001 that is the one with "abc", so
    // its coins are 0 and not the earlier 150000.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].userId, "7588");
    EXPECT_EQ(held[0].coins, 2600);
    EXPECT_EQ(held[0].diamonds, 18);
    EXPECT_EQ(held[1].coins, 0);

    s.createCode("A", 10, 2, today + day);
    // Retiring keeps the code in the list with no uses left; an unknown code gives false.
    EXPECT_TRUE(s.retireCode("A"));
    EXPECT_FALSE(s.retireCode("B"));
    ASSERT_EQ(s.codes().size(), 1u);
    EXPECT_EQ(s.codes()[0].usesLeft, 0);
    EXPECT_EQ(s.redeem("A", "c", today).outcome, RedeemOutcome::Invalid);

    EXPECT_FALSE(s.operatorHash("alice"));
    s.setOperatorHash("alice", "h1");
    s.setOperatorHash("alice", "h2");
    // The second call replaces the first hash.
    EXPECT_EQ(s.operatorHash("alice"), "h2");
    std::string error;
    ASSERT_TRUE(s.publish("One", "first", &error));
    ASSERT_TRUE(s.publish("Two", "second", &error));
    const auto history = s.announcements(10);
    ASSERT_EQ(history.size(), 2u);
    // Announcements come newest first.
    EXPECT_EQ(history[0].title, "Two");
}

// engineName supplies the suffix, so a failing case shows its engine, as in
// Engines/StoreTest.<case>/Postgres.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         testsupport::engineName);

TEST(SqliteStore, FileAndJournalsAreTheOwnersOnly) {
    const auto dir = std::filesystem::temp_directory_path() / ("reefmode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Under this mask a file created with the usual 0666 would end up 0644, so 0600 can only come
    // from the store itself. The mask belongs to the whole process and is put back afterwards.
    const mode_t old = ::umask(022);
    {
        Store s((dir / "s.db").string());
        // The write brings the WAL and shared-memory files into being. They are checked while s is
        // open, because SQLite normally deletes them when the last connection closes.
        s.addBackup("u", "userid=u", 1);
        for (const char* name : {"s.db", "s.db-wal", "s.db-shm"}) {
            struct stat st {};
            ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
            // The mask drops the file-type bits and leaves the permissions.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        }
    }
    ::umask(old);
    std::filesystem::remove_all(dir);
}

}  // namespace
