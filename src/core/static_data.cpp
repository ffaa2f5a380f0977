/*
 * Holds one shared fish table, built on first request; purge destroys it, so earlier references
 * must not be used afterwards.
 */
#include "core/static_data.h"

namespace reef {

std::unique_ptr<StaticData>& StaticData::instance() {
    static std::unique_ptr<StaticData> table;
    return table;
}

StaticData& StaticData::sharedStaticData() {
    auto& table = instance();
    if (!table) table.reset(new StaticData());
    return *table;
}

void StaticData::purge() { instance().reset(); }

}  // namespace reef
