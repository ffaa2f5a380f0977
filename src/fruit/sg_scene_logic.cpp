#include "fruit/sg_scene_logic.h"

#include <algorithm>
#include <cmath>

#include "core/static_func.h"
#include "engine/io/random.h"
#include "engine/res/settings.h"

namespace reef {

// The generator is seeded once at start (from --seed or the system's entropy): seeding it here
// from the clock made every table opened in the same second play the same.
SGSceneLogic::SGSceneLogic() {
    for (int i = 0; i < kLamps; ++i) {
        const auto at = static_cast<std::size_t>(i);
        v_gezi[i] = Gezis{kFruit[at], kMultiplier[at]};
    }
}

SGSceneLogic& SGSceneLogic::GetInstance() {
    static SGSceneLogic logic;
    return logic;
}

const std::vector<int>& SGSceneLogic::luckLamps(int kind) {
    // The position in this table is the kind, so the two empty entries must stay.
    static const std::array<std::vector<int>, 7> lamps = {{
        {},
        {},
        {3, 15, 9, 21},
        {4, 7, 10, 13, 16, 19, 22, 1},
        {0, 17, 11},
        {6, 14, 18},
        {3, 0, 17, 11, 6, 14, 18, 2},
    }};
    return lamps[static_cast<std::size_t>(std::clamp(kind, 0, 6))];
}

const char* SGSceneLogic::luckSound(int kind) {
    static constexpr std::array<const char*, 7> names = {
        "", "", "dasixi", "xiaomanguan", "xiaosanyuan", "dasanyuan", "damanguan"};
    return names[static_cast<std::size_t>(std::clamp(kind, 0, 6))];
}

void SGSceneLogic::setRandomSource(std::function<long()> source) { source_ = std::move(source); }

float SGSceneLogic::random() {
    const long raw = source_ ? source_() : engine::rand48();
    const float u = static_cast<float>(raw) * (1.0f / 2147483648.0f);
    // Rounding to single precision may carry the largest outputs up to 1.
    return std::min(u, std::nextafter(1.0f, 0.0f));
}

Standing Standing::fromRecord() {
    const auto& settings = engine::Settings::get();
    return {settings.getInt("m_bonus_num", 0), settings.getInt("fruit_xinshou", 0),
            StaticFunc::getFileData("vipLevel.txt")};
}

int SGSceneLogic::weightedLamp() {
    const float product = random() * 999999.0f;
    // k is 0 to 999 and is matched against the running sum of weights: 0 to 13 gives lamp 0, 14 to
    // 23 lamp 1, 24 to 27 lamp 2.
    const int k = static_cast<int>(product) % 1000;
    int sum = 0;
    for (int i = 0; i < kLamps; ++i) {
        sum += kWeight[static_cast<std::size_t>(i)];
        if (sum > k) return i;
    }
    return -1;
}

int SGSceneLogic::getRandPro(const Bets& bets, const Standing& standing) {
    const int balance = standing.bonus;
    if (standing.novice == 0 && balance >= -1999) {
        if (random() < 0.1f) return kLuckyA;
        // Reached only when lamp 8 has failed, so the share of lamp 20 here is 0.9 x 0.2, or 18
        // percent; the other 72 percent go on to the rules below.
        if (random() < 0.2f) return kLuckyB;
    }
    // With vip 0 a balance of -1 is enough to get here; with vip 2 it must be below -20000.
    if (balance < -10000 * standing.vip) {
        int choice = 0;
        int best = calcuMyScore(bets, 0);
        for (int i = 1; i < kLamps; ++i) {
            if (isLucky(i)) continue;
            const int score = calcuMyScore(bets, i);
            // The lamp that pays least wins. A number is drawn only on a tie, and the later lamp
            // then takes over half the time.
            if (score < best || (score == best && random() < 0.5f)) {
                choice = i;
                best = score;
            }
        }
        return choice;
    }
    const int lamp = weightedLamp();
    return lamp < 0 ? kLuckyA : lamp;
}

int SGSceneLogic::luckKind(int r, const Standing& standing) {
    const int t = standing.bonus >= 100000 ? 400 : 550;
    int kind = 6;
    if (r <= t)
        kind = 0;
    else if (r <= 750)
        kind = 1;
    else if (r <= 830)
        kind = 2;
    else if (r <= 900)
        kind = 4;
    else if (r <= 950)
        kind = 3;
    else if (r <= 990)
        kind = 5;
    if (standing.vip == 1 && (kind == 5 || kind == 6)) kind = 1;
    return kind;
}

int SGSceneLogic::getluckPro(const Standing& standing) {
    return luckKind(static_cast<int>(static_cast<double>(random()) * 999.99 + 1.0), standing);
}

int SGSceneLogic::lampCount(int b, int vip) {
    int n = 5;
    if (b <= 20)
        n = 1;
    else if (b <= 40)
        n = 2;
    else if (b <= 65)
        n = 3;
    else if (b <= 90)
        n = 4;
    if (vip == 1 && n > 2) n = 1;
    return n;
}

bool SGSceneLogic::randDeng(std::vector<int>& lamps, const Standing& standing) {
    lamps.clear();
    const int n =
        lampCount(static_cast<int>(static_cast<double>(random()) * 99.99 + 1.0), standing.vip);
    for (int i = 0; i < n; ++i) {
        int lamp = 0;
        do {
            lamp = std::max(weightedLamp(), 0);
        } while (isLucky(lamp) || std::find(lamps.begin(), lamps.end(), lamp) != lamps.end());
        lamps.push_back(lamp);
    }
    return !lamps.empty();
}

bool SGSceneLogic::isInit(const std::vector<int>& lamps, int lamp) {
    if (lamps.empty()) return false;
    return isLucky(lamp) || std::find(lamps.begin(), lamps.end(), lamp) != lamps.end();
}

int SGSceneLogic::calcuMyScore(const Bets& bets, int lamp) {
    if (lamp < 0 || lamp >= kLamps) return 0;
    const auto at = static_cast<std::size_t>(lamp);
    const int fruit = kFruit[at];
    if (kMultiplier[at] == 0 || fruit < 1) return 0;
    // Fruits count from 1, bets from 0: lamp 13 shows fruit 7 with multiplier 3, so 200 in bets[6]
    // pays 600.
    const int bet = bets[static_cast<std::size_t>(fruit - 1)];
    return bet == 0 ? 0 : kMultiplier[at] * bet;
}

int SGSceneLogic::calcuMyScoreDJ(const Bets& bets, const std::vector<int>& lamps) {
    int sum = 0;
    for (int lamp : lamps) sum += calcuMyScore(bets, lamp);
    return sum;
}

}  // namespace reef
