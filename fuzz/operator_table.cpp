// An operator's table file, either kind: refused with a reason or read into chances within 0 to
// 100 and returns within their bounds, and any text shown to the operator carries no control byte.
#include "fuzz_check.h"
#include "printable.h"
#include "table_check.h"

// A chance is at most 100 %, so no return beats the most a catch pays per coin (a room boss).
constexpr double kMostACatchPays = reef::CatchOdds::kBossHigh;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    std::string error;
    if (const auto t = reefserver::parseGailv(text, &error)) {
        for (int k = 0; k < 3; ++k) {
            const double best = reefserver::periodReturn(*t, k);
            FUZZ_CHECK(best >= 0 && best <= kMostACatchPays);
        }
        for (int g = 0; g < 4; ++g) FUZZ_CHECK(reefserver::roomReturn(*t, g) <= kMostACatchPays);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    error.clear();
    if (const auto b = reefserver::parseBoss(text, &error)) {
        for (int level = 1; level <= 15; ++level) {
            const double r = reefserver::bossReturn(*b, level);
            FUZZ_CHECK(r >= 0 && r <= 250);
        }
        (void)reefserver::describeBossJson(*b);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    for (const char c : reefserver::printable(text)) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
    }
    return 0;
}
