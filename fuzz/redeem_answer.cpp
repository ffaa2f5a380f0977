// The redeem answer: only the exact word "error" refuses; everything else names a reward number.
#include "fuzz_check.h"
#include "online/server_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view body = fuzz::text(data, size);
    const auto reward = reef::parseRedeemAnswer(body);
    FUZZ_CHECK(reward.has_value() == (body != "error"));
    return 0;
}
