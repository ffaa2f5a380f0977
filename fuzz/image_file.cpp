// Pictures: any bytes decode to an image whose pixels fill its size, or are refused.
#include "engine/res/image.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    if (const auto image = engine::decodeImage(fuzz::text(data, size))) {
        FUZZ_CHECK(image->width > 0 && image->height > 0);
        FUZZ_CHECK(image->rgba.size() == static_cast<std::size_t>(image->width) *
                                             static_cast<std::size_t>(image->height) * 4);
    }
    return 0;
}
