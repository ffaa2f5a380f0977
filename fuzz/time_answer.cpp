// The server time answer: any body gives a number, the same for the same body.
#include "fuzz_check.h"
#include "online/server_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view body = fuzz::text(data, size);
    FUZZ_CHECK(reef::parseTimeAnswer(body) == reef::parseTimeAnswer(std::string(body)));
    return 0;
}
