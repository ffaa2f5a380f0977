/*
 * Writes the id rows down as ranges and hands them out as read-only spans. The parsers pair the
 * k-th record of a file with position k of a row, so adding, dropping or moving an id here changes
 * the id of the records after it. Each row is a function-local static vector, built on the first
 * call and not changed afterwards, so the spans stay valid until the program's statics are
 * destroyed. The excluded row serves lookups instead.
 */
#include "track/id_rows.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace reef {
namespace {

// Inclusive ranges written out in order; a single id is a range of one.
std::vector<int> expand(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> ids;
    for (const auto& [first, last] : ranges) {
        for (int id = first; id <= last; ++id) ids.push_back(id);
    }
    return ids;
}

}  // namespace

std::span<const int> smallTrackIds() {
    // Gaps take no position: 1002 is not in the row, so position 2 is 1003 and position 5 is 1008.
    static const std::vector<int> ids = expand({{1000, 1001},
                                                {1003, 1005},
                                                {1008, 1008},
                                                {1010, 1010},
                                                {1013, 1020},
                                                {1500, 1500},
                                                {1502, 1508},
                                                {2000, 2005},
                                                {2007, 2007},
                                                {2010, 2010},
                                                {2015, 2017},
                                                {2022, 2022},
                                                {2500, 2503},
                                                {3000, 3017},
                                                {3500, 3517}});
    return ids;
}

std::span<const int> bigTrackIds() {
    // Two runs of 22 ids: position 21 is 4021 and position 22 is 4500.
    static const std::vector<int> ids = expand({{4000, 4021}, {4500, 4521}});
    return ids;
}

std::span<const int> taskTrackIds() {
    static const std::vector<int> ids = expand({{7000, 7007}, {7500, 7507}});
    return ids;
}

std::span<const int> scriptIds() {
    // The ranges before the last one hold 149 ids, so position 149 is 5000.
    static const std::vector<int> ids =
        expand({{4000, 4004}, {4010, 4016}, {4030, 4032}, {4040, 4043}, {4050, 4052}, {4070, 4071},
                {4073, 4073}, {4080, 4081}, {4090, 4096}, {4100, 4105}, {4110, 4115}, {4120, 4123},
                {4130, 4135}, {4140, 4143}, {4150, 4153}, {4160, 4163}, {4170, 4170}, {4173, 4176},
                {4180, 4187}, {4189, 4189}, {4200, 4202}, {4210, 4216}, {4220, 4225}, {4230, 4237},
                {4240, 4246}, {4250, 4252}, {4260, 4265}, {4270, 4278}, {4280, 4284}, {4290, 4298},
                {4301, 4304}, {5000, 5135}});
    return ids;
}

std::span<const int> excludedTrackIds() {
    // Must stay in ascending order, because isExcludedTrack finds ids by binary search.
    static const std::vector<int> ids = {1010, 1013, 1019, 1507, 2004, 2010, 2015, 3000, 3005,
                                         3007, 3010, 3011, 3012, 3013, 3506, 3511, 3514, 3517};
    return ids;
}

bool isExcludedTrack(int trackId) {
    const auto ids = excludedTrackIds();
    return std::binary_search(ids.begin(), ids.end(), trackId);
}

}  // namespace reef
