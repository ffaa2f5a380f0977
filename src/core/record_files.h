#pragma once
// The figures of the player record that live in their own files in the writable folder (read
// and written with StaticFunc::getFileData / setFileData). Every other figure is a setting, even
// the mission figures whose names end in ".txt".

#include <array>
#include <string_view>

namespace reef {

inline constexpr std::array<std::string_view, 14> kRecordFiles = {
    "gameMoney.txt",    "nengLiang.txt",      "sendMoney.txt",   "vipLevel.txt",
    "totalbuy.txt",     "maxpao.txt",         "yuzhen_time.txt", "yuzhen_index.txt",
    "s_boss_times.txt", "b_boss_times.txt",   "first_time.txt",  "first_boss_time.txt",
    "onlinetime.txt",   "onlinehalltime.txt",
};

}  // namespace reef
