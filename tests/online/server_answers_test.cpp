// Reading the game server's answers, and the backup form.

#include "online/server_answers.h"

#include "core/core_fixture.h"
#include "engine/core/director.h"
#include "online/server_address.h"

namespace reef::test {
namespace {

using ServerAnswers = CoreTest;

// A field counts only once its closing % arrives, so "10%20%-" holds two, and the rest of the
// table keeps its built-in values.
TEST_F(ServerAnswers, ShortTableAnswerChangesOnlyItsFields) {
    EXPECT_EQ(applyGailvAnswer("10%20%-"), 2);
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][0], 10.f);
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][1], 20.f);
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][2], StaticFunc::kBuiltinGailv[0][2]);
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[1][0], StaticFunc::kBuiltinGailv[1][0]);
}

TEST_F(ServerAnswers, FullTableFillsEveryTableAndLoginFlagStaysTrue) {
    std::string body;
    // 78 values fill three tables of 26: the last, 77.5, lands at [2][25] because 2 * 26 + 25 =
    // 77.
    for (int i = 0; i < 78; ++i) body += std::to_string(i) + ".5%";
    body += "1%2%3%4%5%6%7%8%";  // thresholds
    body += "90%1%5000%";         // period length, login flag, kept value
    body += "999%-ignored%";
    // The result is the number of fields, 78 + 8 + 3 and the extra 999, not the period length that
    // happens to be 90 too. The dash ends the reading, so the field after it is not counted.
    EXPECT_EQ(applyGailvAnswer(body), 90);
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[2][25], 77.5f);
    EXPECT_EQ(StaticFunc::cFishPers[7], 8);
    EXPECT_EQ(StaticFunc::cFishTime, 90);
    EXPECT_TRUE(StaticFunc::cFishdenglu);
    EXPECT_EQ(StaticFunc::cFishgao, 5000);

    std::string again(body);
    // Both strings are eight characters long, so only the login flag changes, from 1 to 0. A 0
    // does not clear a flag that is already true.
    again.replace(again.find("%1%5000%"), 8, "%0%5000%");
    applyGailvAnswer(again);
    EXPECT_TRUE(StaticFunc::cFishdenglu);
    // The flag is static and no answer here turns it off, so the test puts it back by hand.
    StaticFunc::cFishdenglu = false;
}

TEST_F(ServerAnswers, FieldsAreBoundedAndTrailingTextDropped) {
    // Twelve characters: only the first nine count.
    applyGailvAnswer("123456789999%55");
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][0], 123456789.f);
    // The 55 has no closing %, so this slot must still hold its built-in value.
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][1], StaticFunc::kBuiltinGailv[0][1]);
    // A huge answer cannot reach past the tables.
    applyGailvAnswer(std::string(1 << 20, '%'));
    // Each % ends an empty field, which reads as 0 and overwrites the 123456789 stored above.
    EXPECT_FLOAT_EQ(StaticFunc::cFishGailv1[0][0], 0.f);
}

TEST_F(ServerAnswers, BossAnswerDropsAnUnendedLastField) {
    EXPECT_EQ(applyBossAnswer("0.5%0.6"), 1);
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[0], 0.5f);
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[1], StaticFunc::kDefaultBossChance);
    std::string many;
    for (int i = 0; i < 20; ++i) many += "0.9%";
    EXPECT_EQ(applyBossAnswer(many), 20);
    EXPECT_FLOAT_EQ(StaticFunc::bossGalvT[14], 0.9f);
}

TEST_F(ServerAnswers, TimeAnswerReadsLikeAtoi) {
    EXPECT_EQ(parseTimeAnswer(""), 0);
    EXPECT_EQ(parseTimeAnswer("1766448000\n"), 1766448000);
    EXPECT_EQ(parseTimeAnswer("abc"), 0);
    // This is above 2147483647; kept in a signed 32-bit integer it would come out as -192522496.
    EXPECT_EQ(parseTimeAnswer("4102444800"), 4102444800LL);  // 2100-01-01 does not wrap
}

TEST_F(ServerAnswers, NewerAnnouncementIsStoredAndAnnouncedOnce) {
    engine::Settings::get().setInt("gonggao_version", 2);
    int opened = 0;
    engine::Director::get().events().addListener("HALLGONGGAO", [&](const std::string&) { ++opened; });
    EXPECT_TRUE(applyAnnouncement("Hello-World-3"));
    // The first call stored version 3, so the same text is no longer newer than the stored version
    // and raises no second event.
    EXPECT_FALSE(applyAnnouncement("Hello-World-3"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(engine::Settings::get().getString("gg_title"), "Hello");
    EXPECT_EQ(engine::Settings::get().getString("gg_content"), "World");
    EXPECT_EQ(engine::Settings::get().getInt("gonggao_version"), 3);
    // The listener holds a reference to the local counter, so it must be gone before the test
    // returns.
    engine::Director::get().events().removeAll();
}

TEST_F(ServerAnswers, AnnouncementFieldsAreBounded) {
    const auto a = parseAnnouncement(std::string(1000, 't') + "-" + std::string(300, 'c') + "-1234567890123-x");
    EXPECT_EQ(a.title.size(), kMaxAnnouncementText);
    EXPECT_EQ(a.content.size(), kMaxAnnouncementText);
    // The version keeps its first nine digits, which always fit an int. The cut-off rest of a long
    // title or content is skipped and does not spill into the next field.
    EXPECT_EQ(a.version, 123456789);
    EXPECT_EQ(parseAnnouncement("only title").version, 0);
}

// A long text of two-, three- and four-byte characters is cut where a character starts, so the
// stored title is valid UTF-8 and as long as fits.
TEST_F(ServerAnswers, AnnouncementCutKeepsWholeCharacters) {
    struct Case {
        std::string ch;
        std::size_t kept;  // bytes left of a long run of ch
    };
    // With a limit of 255 bytes, 127 two-byte characters take 254, 85 three-byte ones take 255 and
    // 63 four-byte ones take 252.
    for (const Case& c : {Case{"\u00e9", 254}, Case{"\u6c34", 255}, Case{"\U0001F41F", 252},
                          Case{"a", 255}}) {
        std::string title = "";
        while (title.size() < 400) title += c.ch;
        const auto a = parseAnnouncement(title + "-body-2");
        EXPECT_EQ(a.title.size(), c.kept) << c.ch;
        EXPECT_EQ(a.title, title.substr(0, c.kept)) << c.ch;
        EXPECT_EQ(a.title.size() % c.ch.size(), 0u) << c.ch;
    }
    // A two-byte character straddling the limit after one ASCII byte is left out whole.
    const std::string odd = std::string(254, 'x') + "\u00e9tail";
    EXPECT_EQ(parseAnnouncement(odd + "-b-1").title, std::string(254, 'x'));
}

TEST_F(ServerAnswers, BackupFormOfAFreshRecordAndAHostileDeviceNumber) {
    engine::Settings::get().setString("DeviceNo", "7588");
    StaticFunc::setFileData("gameMoney.txt", 2000);
    StaticFunc::setFileData("nengLiang.txt", 20);
    // Searching backwards from position 0 can match only at the start, so this checks the form's
    // prefix and leaves its later fields open.
    EXPECT_EQ(backupForm().rfind("userid=7588&gamemoney=2000&gamezuanshi=20&isvip=0&", 0), 0u) << backupForm();

    engine::Settings::get().setString("DeviceNo", "a&gamemoney=999999");
    const std::string form = backupForm();
    // Escaping & and = keeps the whole device number inside userid; unescaped, it would add a
    // second gamemoney field ahead of the real one.
    EXPECT_EQ(form.rfind("userid=a%26gamemoney%3D999999&gamemoney=2000&", 0), 0u) << form;
}

TEST_F(ServerAnswers, RedeemAnswerIsErrorOrANumber) {
    EXPECT_EQ(parseRedeemAnswer("error"), std::nullopt);
    EXPECT_EQ(parseRedeemAnswer("150000"), 150000);
    EXPECT_EQ(parseRedeemAnswer("-1"), -1);
    // Anything else reads like atoi; only the exact word is a refusal.
    EXPECT_EQ(parseRedeemAnswer("errors"), 0);
    // An empty answer gives 0, the same as a real "0", and not the empty optional that marks a
    // refusal.
    EXPECT_EQ(parseRedeemAnswer(""), 0);
}

TEST_F(ServerAnswers, LoggedAnswersAreOneBoundedLine) {
    EXPECT_EQ(loggableAnswer("ok 12"), "ok 12");
    constexpr char kHostile[] = "a\nupdate gailv success\r\0b";
    // The explicit length keeps the zero byte inside the text and drops only the terminator; built
    // from the bare pointer, the string would end before the b.
    EXPECT_EQ(loggableAnswer(std::string(kHostile, sizeof kHostile - 1)),
              "a\\x0aupdate gailv success\\x0d\\x00b");
    const std::string logged = loggableAnswer(std::string(1 << 20, 'z'));
    // The dots come on top of the limit, so a cut line is three characters longer than
    // kMaxLoggedAnswer.
    EXPECT_EQ(logged, std::string(kMaxLoggedAnswer, 'z') + "...");
}

TEST(ServerAddressTest, TakesOnlyHttpAndHttpsBases) {
    EXPECT_TRUE(ServerAddress::set("https://games.example:8443/"));
    // The base loses its trailing slash when set, so joining a path gives one slash, not two.
    EXPECT_EQ(ServerAddress::url("/time.php"), "https://games.example:8443/time.php");
    EXPECT_FALSE(ServerAddress::set("ftp://x"));
    EXPECT_FALSE(ServerAddress::set("http://"));
    EXPECT_FALSE(ServerAddress::set("http://a b"));
    // A refused address leaves the last accepted one in force.
    EXPECT_EQ(ServerAddress::base(), "https://games.example:8443");
    // The address outlives the test, so the default goes back for whatever runs next in this
    // process.
    EXPECT_TRUE(ServerAddress::set(ServerAddress::kDefault));
}

}  // namespace
}  // namespace reef::test
