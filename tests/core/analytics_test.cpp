// The local analytics log.

#include "core/analytics.h"

#include <string>

#include "core_fixture.h"
#include "engine/io/clock.h"

namespace reef::test {
namespace {

using AnalyticsTest = CoreTest;

// Checks the exact text of the analytics log: with the clock fixed at 1700000000 the whole file
// can be compared, and a second test adds to a file that already holds a line.
TEST_F(AnalyticsTest, EventsAndPaymentsAreAppendedInOrder) {
    engine::fixClock(1700000000);
    Analytics::get().event("enter_putong_room3");
    Analytics::get().payment("reefshot", "iap001", 6, "USD", "zhifubao");
    Analytics::get().event("guanzhu");
    engine::unfixClock();

    EXPECT_EQ(fileText(std::string(Analytics::kFileName)),
              "event 1700000000 enter_putong_room3\n"
              "payment 1700000000 account=reefshot order=iap001 amount=6 currency=USD "
              "type=zhifubao\n"
              "event 1700000000 guanzhu\n");
}

TEST_F(AnalyticsTest, EarlierRunsAreKept) {
    writeFile(std::string(Analytics::kFileName), "event 1 pinglun\n");
    Analytics::get().event("dit_tiaozhan");
    const std::string text = fileText(std::string(Analytics::kFileName));
    // The clock is not fixed here, so the new line's time is unknown and only the text on either
    // side of it is compared.
    EXPECT_EQ(text.rfind("event 1 pinglun\nevent ", 0), 0u) << text;
    EXPECT_NE(text.find(" dit_tiaozhan\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace reef::test
