#include "store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

using reefserver::RedeemOutcome;
using reefserver::Store;

class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("reefstore-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string db() const { return (dir / "server.db").string(); }
};

TEST_F(StoreTest, CodeIsReservedThenConsumedOnceAcknowledged) {
    Store s(db());
    s.createCode("GOLD", 150000, 1, 10'000);
    const auto first = s.reserve("GOLD", "a", 100);
    ASSERT_EQ(first.outcome, RedeemOutcome::Reserved);
    EXPECT_EQ(first.reward, 150000);
    // While reserved, the single use is taken.
    EXPECT_EQ(s.reserve("GOLD", "b", 101).outcome, RedeemOutcome::Invalid);
    EXPECT_TRUE(s.acknowledge("GOLD", "a", 102));
    EXPECT_EQ(s.usesLeft("GOLD"), 0);
    EXPECT_EQ(s.reserve("GOLD", "a", 103).outcome, RedeemOutcome::Invalid);
    // An acknowledgement without a reservation consumes nothing.
    EXPECT_FALSE(s.acknowledge("GOLD", "a", 104));
}

TEST_F(StoreTest, UnacknowledgedReservationLapses) {
    Store s(db());
    s.createCode("X", 4, 1, 100'000);
    ASSERT_EQ(s.reserve("X", "a", 1000).outcome, RedeemOutcome::Reserved);
    EXPECT_EQ(s.reserve("X", "a", 1000 + Store::reservationSeconds - 1).outcome, RedeemOutcome::Invalid);
    EXPECT_EQ(s.reserve("X", "a", 1000 + Store::reservationSeconds + 1).outcome, RedeemOutcome::Reserved);
    EXPECT_FALSE(s.acknowledge("X", "a", 1000 + 3 * Store::reservationSeconds));
    EXPECT_EQ(s.usesLeft("X"), 1);
}

TEST_F(StoreTest, ExpiredUnknownAndSqlLookingCodesAreRefused) {
    Store s(db());
    s.createCode("OLD", 5, 3, 500);
    EXPECT_EQ(s.reserve("OLD", "a", 499).outcome, RedeemOutcome::Reserved);
    EXPECT_EQ(s.reserve("OLD", "a", 500).outcome, RedeemOutcome::Invalid);
    for (const char* code : {"nope", "' OR 1=1 --", "OLD'; DROP TABLE codes; --", ""})
        EXPECT_EQ(s.reserve(code, "c", 10).outcome, RedeemOutcome::Invalid) << code;
    EXPECT_EQ(s.usesLeft("OLD"), 3);  // the table survived
}

TEST_F(StoreTest, GuessingIsThrottledPerClient) {
    Store s(db());
    s.createCode("REAL", 7, 5, 100'000);
    for (int i = 0; i < Store::throttleFailures; ++i)
        EXPECT_EQ(s.reserve("guess" + std::to_string(i), "evil", 50).outcome, RedeemOutcome::Invalid);
    EXPECT_EQ(s.reserve("REAL", "evil", 51).outcome, RedeemOutcome::Throttled);
    EXPECT_EQ(s.reserve("REAL", "other", 51).outcome, RedeemOutcome::Reserved);
    EXPECT_EQ(s.reserve("REAL", "evil", 51 + Store::throttleWindow + 1).outcome, RedeemOutcome::Reserved);
}

TEST_F(StoreTest, AnnouncementsRiseAndRefuseTheSeparator) {
    Store s(db());
    EXPECT_FALSE(s.latestAnnouncement());
    std::string error;
    EXPECT_TRUE(s.publish("Hello", "World", &error));
    EXPECT_TRUE(s.publish("Sale", "Big gold", &error));
    EXPECT_FALSE(s.publish("Half-price", "x", &error));
    EXPECT_FALSE(s.publish("ok", "a-b", &error));
    EXPECT_FALSE(s.publish(std::string(256, 'x'), "ok", &error));
    const auto a = s.latestAnnouncement();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->title, "Sale");
    EXPECT_EQ(a->version, 2);
}

TEST_F(StoreTest, BackupsKeepTheirHistoryAcrossReopen) {
    {
        Store s(db());
        s.addBackup("u1", "userid=u1&gamemoney=1", 1);
        s.addBackup("u2", "userid=u2&gamemoney=5", 2);
        s.addBackup("u1", "userid=u1&gamemoney=2", 3);
        s.setTable("gailv", "10%20%-");
    }
    Store s(db());
    const auto h = s.backups("u1");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].body, "userid=u1&gamemoney=1");
    EXPECT_EQ(h[1].body, "userid=u1&gamemoney=2");
    EXPECT_EQ(s.backupCount(), 3);
    EXPECT_EQ(s.table("gailv").value_or(""), "10%20%-");
    EXPECT_FALSE(s.table("boss"));
}

}  // namespace
