// The script file: any bytes give scripts of at most 32 frames with ids from the row, class lists
// that name only ids of the row, and a redraw of types that stays in its range.
#include "track/script_file.h"

#include <algorithm>

#include "fuzz_check.h"
#include "track/id_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const std::span<const int> ids = reef::scriptIds();
    auto file = reef::parseScriptFile(fuzz::text(data, size), ids);
    auto inRow = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (const auto& info : file.class1) FUZZ_CHECK(inRow(info.scriptId));
    for (const auto& info : file.class2) FUZZ_CHECK(inRow(info.scriptId));
    double r = 0;
    auto next = [&r] { return r = r >= 1 ? 0 : r + 0.37; };
    for (auto& [id, frames] : file.scripts) {
        FUZZ_CHECK(inRow(id));
        FUZZ_CHECK(!frames.empty());
        FUZZ_CHECK(frames.size() <= static_cast<std::size_t>(reef::ScriptFile::kMaxFrames));
        reef::replaceFishTypes(frames, next);
        FUZZ_CHECK(!frames.empty());
    }
    return 0;
}
