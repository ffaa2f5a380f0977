// The boss-room answer: any body changes the boss table and nothing else.
#include <algorithm>

#include "core/static_func.h"
#include "fuzz_check.h"
#include "online/server_answers.h"

// Snapshots shared fish state, feeds the input to applyBossAnswer, then checks its count and that
// the snapshot still matches.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using reef::StaticFunc;
    fuzz::quietLog();
    // Plain auto copies here; a reference would compare the table with itself after the call.
    const auto gailv = StaticFunc::cFishGailv1;
    const auto pers = StaticFunc::cFishPers;
    const int time = StaticFunc::cFishTime;
    const std::string_view body = fuzz::text(data, size);
    const int n = reef::applyBossAnswer(body);
    // Every '%' counts, even in malformed text: "1%2%" must return 2, an empty body 0.
    FUZZ_CHECK(n == std::count(body.begin(), body.end(), '%'));
    FUZZ_CHECK(StaticFunc::cFishGailv1 == gailv);
    FUZZ_CHECK(StaticFunc::cFishPers == pers);
    FUZZ_CHECK(StaticFunc::cFishTime == time);
    return 0;
}
