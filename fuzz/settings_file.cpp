// The settings file: any bytes parse, are recovered line by line, or are refused; whatever store
// comes out, written back, reads the same again.
#include "engine/res/settings.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    std::map<std::string, std::string, std::less<>> values;
    const std::string_view text = fuzz::text(data, size);
    if (!engine::Settings::parse(text, values) && !engine::Settings::recover(text, values))
        return 0;
    std::map<std::string, std::string, std::less<>> again;
    FUZZ_CHECK(engine::Settings::parse(engine::Settings::serialize(values), again));
    FUZZ_CHECK(again == values);
    return 0;
}
