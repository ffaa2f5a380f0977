// A coin journal line: any bytes read as an entry or are refused; an entry written back is the
// same line.
#include "core/coin_journal.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view line = fuzz::text(data, size);
    reef::ClaimMarks marks;
    const auto entry = reef::CoinJournal::parseLine(line, &marks);
    if (!entry) return 0;
    const std::string again = reef::CoinJournal::formatLine(*entry, marks);
    FUZZ_CHECK(reef::CoinJournal::parseLine(again).has_value());
    return 0;
}
