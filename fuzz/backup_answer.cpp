// The backup's answer is only logged: whatever the server sends, the log gets one bounded line.
#include "fuzz_check.h"
#include "online/server_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const std::string logged = reef::loggableAnswer(fuzz::text(data, size));
    // Each byte becomes at most four ("\xNN"), and "..." marks a cut.
    FUZZ_CHECK(logged.size() <= reef::kMaxLoggedAnswer * 4 + 3);
    for (const char c : logged) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
    }
    return 0;
}
