// The probability answer: any body changes the probability tables and nothing else, and counts
// the "%" fields it read before the end mark.
#include <algorithm>

#include "core/static_func.h"
#include "fuzz_check.h"
#include "online/server_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using reef::StaticFunc;
    fuzz::quietLog();
    const auto boss = StaticFunc::bossGalvT;
    const std::string_view body = fuzz::text(data, size);
    const int n = reef::applyGailvAnswer(body);
    const std::string_view read = body.substr(0, std::min(body.find('-'), body.size()));
    FUZZ_CHECK(n == std::count(read.begin(), read.end(), '%'));
    FUZZ_CHECK(StaticFunc::bossGalvT == boss);
    return 0;
}
