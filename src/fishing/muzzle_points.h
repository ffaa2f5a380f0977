#pragma once
// Where the cannon's flames sit: three muzzle points per level 1..15, in pixels of the level's
// barrel picture (x from its left, y up from its bottom), placed at kMuzzleScale of those pixels.
// The cannon puts its flames there and the generator draws every barrel's muzzles right under
// them, so this is plain data with no engine types.

namespace reef {

inline constexpr int kMuzzlePoints[15][3][2] = {
    {{42, 123}, {42, 123}, {42, 123}},  {{42, 123}, {42, 123}, {94, 123}},
    {{35, 113}, {70, 123}, {105, 113}}, {{42, 123}, {42, 123}, {42, 123}},
    {{43, 123}, {43, 123}, {99, 123}},  {{34, 113}, {70, 123}, {105, 113}},
    {{40, 123}, {40, 123}, {40, 123}},  {{45, 113}, {45, 113}, {107, 113}},
    {{41, 113}, {77, 123}, {114, 113}}, {{45, 123}, {45, 123}, {45, 123}},
    {{42, 113}, {42, 113}, {109, 113}}, {{37, 113}, {69, 123}, {100, 113}},
    {{34, 140}, {34, 140}, {34, 140}},  {{36, 140}, {36, 140}, {95, 140}},
    {{31, 140}, {68, 140}, {105, 140}},
};
inline constexpr double kMuzzleScale = 0.8;

}  // namespace reef
