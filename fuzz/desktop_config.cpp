// The configuration file: any bytes give a configuration or a one-line error.
#include "desktop/desktop_config.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string error;
    const auto config = reef::DesktopConfig::parse(fuzz::text(data, size), "fuzz", error);
    FUZZ_CHECK(config.has_value() == error.empty());
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
}
