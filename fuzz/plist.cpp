// Property lists: any bytes parse or are refused; a parsed tree can be walked with every reader.
#include "engine/res/plist.h"

#include "fuzz_check.h"

namespace {

void walk(const engine::PlistValue& v, int depth) {
    (void)v.asString();
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asDouble();
    (void)v.asBool();
    FUZZ_CHECK(v.size() == v.asDict().size() + v.asArray().size());
    if (depth > 64) return;
    for (const auto& [key, child] : v.asDict()) {
        FUZZ_CHECK(v.find(key) == &child);
        walk(child, depth + 1);
    }
    for (const auto& child : v.asArray()) walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    if (const auto value = engine::parsePlist(fuzz::text(data, size))) walk(*value, 0);
    return 0;
}
