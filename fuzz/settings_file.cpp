// The settings file: any bytes parse or are refused, and a parsed store written back reads the
// same again.
#include "engine/res/settings.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    std::map<std::string, std::string, std::less<>> values;
    if (!engine::Settings::parse(fuzz::text(data, size), values)) return 0;
    std::map<std::string, std::string, std::less<>> again;
    FUZZ_CHECK(engine::Settings::parse(engine::Settings::serialize(values), again));
    FUZZ_CHECK(again == values);
    return 0;
}
