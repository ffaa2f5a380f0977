#include "core/static_func.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/text_number.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "engine/io/random.h"
#include "engine/res/animation_cache.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"

namespace reef {

namespace {

// A record file is read only up to this many characters of its first line.
constexpr std::size_t kMaxFileLine = 99;

// A function-local static exists from the first call on, so the services can be installed whatever
// the order in which other static objects are built.
std::unique_ptr<OnlineServices>& installedServices() {
    static std::unique_ptr<OnlineServices> services;
    return services;
}

// Empty when there is no writable folder: the record then reads defaults and drops writes.
// Absolute, because Files looks a relative name up in the package first.
std::filesystem::path recordPath(std::string_view name) {
    const auto& dir = engine::Files::get().writableDir();
    if (dir.empty()) return {};
    return std::filesystem::absolute(dir / std::filesystem::path(name));
}

}  // namespace

StaticFunc& StaticFunc::getInstance() {
    static StaticFunc instance;
    return instance;
}

int StaticFunc::fileDefault(std::string_view name) { return name == "gameMoney.txt" ? 1000 : 0; }

int StaticFunc::getFileData(std::string_view name) {
    const int def = fileDefault(name);
    const auto path = recordPath(name);
    if (path.empty()) {
        engine::log("getFileData %.*s: no writable folder", static_cast<int>(name.size()),
                    name.data());
        return def;
    }
    auto& files = engine::Files::get();
    if (auto text = files.read(path.string())) {
        std::string_view line(*text);
        // Without a line break find gives npos, and substr then keeps the whole text.
        line = line.substr(0, line.find('\n'));
        // Text that was read but holds no number gives 0, not the default: a "gameMoney.txt"
        // starting with a letter reads as 0, not 1000.
        return leadingInt(line.substr(0, kMaxFileLine));
    }
    // Only a file that is really missing is created: one that exists but failed to read keeps
    // its content, so a passing read error never costs the player a figure.
    if (!files.exists(path.string())) files.save(path, std::to_string(def));
    return def;
}

namespace {

// Figures saved many times a second in play, whose later value may replace a save of them still
// waiting in the queue: the journal's figures (every change is in the journal first) and the
// play counters no other file's change depends on (the energy bar, time online, boss and tide
// counters).
bool mergeableFigure(std::string_view name) {
    static constexpr std::string_view kCounters[] = {
        "sendMoney.txt",    "onlinetime.txt",   "onlinehalltime.txt",
        "s_boss_times.txt", "b_boss_times.txt", "yuzhen_time.txt"};
    return CoinJournal::journaled(name) ||
           std::find(std::begin(kCounters), std::end(kCounters), name) != std::end(kCounters);
}

void writeFigure(std::string_view name, long long value) {
    const auto path = recordPath(name);
    if (path.empty()) {
        engine::log("setFileData %.*s: no writable folder", static_cast<int>(name.size()),
                    name.data());
        return;
    }
    engine::Files::get().save(path, std::to_string(value), mergeableFigure(name));
}

}  // namespace

bool StaticFunc::hasFileData(std::string_view name) {
    const auto path = recordPath(name);
    if (path.empty()) return false;
    const auto text = engine::Files::get().read(path.string());
    // Twelve characters fit the longest figure, "-2147483648" with a line break.
    if (!text || text->empty() || text->size() > 12) return false;
    std::string_view s(*text);
    if (s.back() == '\n') s.remove_suffix(1);
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    // A lone "-" or a lone line break is empty by now and does not count as a figure.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void StaticFunc::setFileData(std::string_view name, int value, CoinCause cause,
                             const ClaimMarks& marks) {
    if (CoinJournal::journaled(name) && !recordPath(name).empty()) {
        // A figure with no file yet starts the journal from nothing, not from its default.
        const int before = hasFileData(name) ? getFileData(name) : 0;
        // The journal line goes first: it is what a crash is recovered from.
        if (before != value || !marks.empty() || CoinJournal::get().awaitsFirstFigure(name))
            CoinJournal::get().record(name, cause, before, value, marks);
    }
    writeFigure(name, value);
    if (marks.empty()) return;
    // The other parts follow the line, each on disk before the claim number that says they
    // landed: whatever order the save queue keeps, a kill leaves the line to apply them again.
    for (const auto& [key, part] : marks) {
        if (!CoinJournal::isFileMark(key)) continue;
        const auto path = recordPath(key);
        if (!path.empty()) engine::Files::get().writeAtomic(path, std::to_string(part));
    }
    engine::Settings::get().flushAndWait();
}

// The sum is formed in 64 bits and clamped before it is narrowed: 2147483000 plus 1000 gives
// 2147483647 instead of a negative number. The return value is the clamped figure, which may
// differ from the old one by less than delta.
int StaticFunc::addFileData(std::string_view name, long long delta, CoinCause cause,
                            const ClaimMarks& marks) {
    const long long sum = getFileData(name) + delta;
    const int value = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    setFileData(name, value, cause, marks);
    return value;
}

int StaticFunc::reconcileCoins() {
    return CoinJournal::get().reconcile(
        [](std::string_view name) -> std::optional<long long> {
            // A missing or malformed file is reported as having no figure. getFileData alone would
            // create the file and return its default, which the journal could not tell from a real
            // figure.
            if (!hasFileData(name)) return std::nullopt;
            return getFileData(name);
        },
        writeFigure);
}

// A dot anywhere selects the second form, which adds "mp3" without a dot, so such a name must end
// in its dot: "music/button1." becomes "music/button1.mp3". "ft_bet_fruit_3" becomes
// "shuiguoji/music/ft_bet_fruit_3.mp3".
std::string StaticFunc::soundPath(std::string_view name) {
    if (name.find('.') == std::string_view::npos) {
        return "shuiguoji/music/" + std::string(name) + ".mp3";
    }
    return std::string(name) + "mp3";
}

unsigned StaticFunc::playSound(std::string_view name, bool loop) {
    if (!canPlayMusic) return 0;
    const int id = engine::Audio::get().playEffect(soundPath(name), loop);
    // The audio service's id is signed; zero and negative ones become 0, the value callers take as
    // "nothing plays".
    return id > 0 ? static_cast<unsigned>(id) : 0u;
}

void StaticFunc::buttonSound() { playSound("music/button1.", false); }

void StaticFunc::buttonSound1() {
    // A draw of 0 gives 1 and a draw of 1 gives 8.99, cut to 8, so the number stays within 1 to 8
    // at both ends.
    const int n = static_cast<int>(engine::random01() * 7.99 + 1);
    playSound("ft_bet_fruit_" + std::to_string(n), false);
}

void StaticFunc::stopSound(unsigned id) { engine::Audio::get().stopEffect(static_cast<int>(id)); }

void StaticFunc::stopEffect() { engine::Audio::get().stopAllEffects(); }

// A repeated tune moves on to the next one, wrapping from 4 to 0. With r = 0.5, 50000 % 5 is 0; if
// last is 0 the result is 1. A last of -1 matches no tune, so the first draw of a visit stands as
// it is.
int StaticFunc::nextTune(double r, int last) {
    const int k = static_cast<int>(r * 100000) % 5;
    return k == last ? (k + 1) % 5 : k;
}

void StaticFunc::playMusic(int index) {
    // Stored before the sound check, so the wanted music is known when sound is switched on again.
    musicNum = index;
    if (!canPlayMusic) return;
    auto& audio = engine::Audio::get();
    switch (index) {
        case 0:
            audio.playMusic("music/hall_music1.mp3", true);
            break;
        case 1: {
            musicIndex = nextTune(engine::random01(), musicIndex);
            // Played once: the fishing scene starts the next tune when this one ends.
            audio.playMusic("music/scene_music" + std::to_string(musicIndex + 1) + ".mp3", false);
            break;
        }
        case 2:
            audio.playMusic("music/boss_come_music.mp3", true);
            break;
        case 3:
            audio.playMusic("music/small_come_music.mp3", true);
            break;
        case 4:
            audio.playMusic("music/scene_music5.mp3", true);
            break;
        case 5:
            audio.playMusic("music/laba_music.mp3", true);
            break;
        default:
            break;
    }
}

// Ends the running effects as well as the music.
void StaticFunc::stopMusic() {
    auto& audio = engine::Audio::get();
    audio.stopAllEffects();
    audio.stopMusic();
}

void StaticFunc::pauseMusic() { engine::Audio::get().pauseMusic(); }

void StaticFunc::resumeMusic() {
    if (canPlayMusic) engine::Audio::get().resumeMusic();
}

// Counts the thresholds not above the total, which works only while they are in ascending order. A
// total of 100 passes 0, 4, 20 and 100 and gives level 4; a total of 0 already gives level 1, and
// only a negative one gives 0.
int StaticFunc::getVipLevel(int total) {
    int level = 0;
    for (int threshold : kVipThresholds) {
        if (threshold > total) break;
        ++level;
    }
    return level;
}

// A new per-visit field has to be added here too, or its value leaks into the next visit.
void StaticFunc::resume() {
    fish_level = 1.0f;
    roomType = 0;
    sceneLowPao = 1;
    sceneHighPao = 1;
    item_index = 0;
    bigdie_index = 1;
    canPlayMusic = true;
    musicNum = 1;
    musicIndex = -1;
    isBFing = false;
    isJSing = false;
    isfish_all = false;
    TH_cdtime = 0;
    TH_cdtime_cha = 0;
    isBossing = false;
    sbossTimes = 0;
    bossTimes = 0;
    isYuZhen = false;
    isJiaSu = false;
    isPause = false;
    isXinshouTime = false;
    nowTime = 0;
}

// Replaces whatever the table holds, server values included. Until this call or an answer, each
// cannon level has the flat 0.25.
void StaticFunc::resumeBossPara() { bossGalvT = kBuiltinBossPara; }

void StaticFunc::removeSouce(int kind) {
    auto& animations = engine::AnimationCache::get();
    auto& frames = engine::SpriteFrameCache::get();
    auto& textures = engine::TextureCache::get();
    auto& audio = engine::Audio::get();
    if (kind == 1) {
        for (const char* name : {"xiaoniao", "hall_fish_1", "hall_fish_2", "hall_fish_3"}) {
            animations.remove(name);
        }
        frames.removeSheet("hall/gamehall1.plist");
        for (const char* name :
             {"hall/gamehall1.pvr.ccz", "begin/begin_button.png", "begin/begin_button_d.png",
              "begin/begin_lz.zeq", "hall/hall_bg1.zeq", "hall/hall_bg2.zeq"}) {
            textures.release(name);
        }
        audio.unloadMusic("music/hall_music1.mp3");
    } else if (kind == 2) {
        // Covers fish types 0 to 24, each with its two animations.
        for (int t = 0; t <= 24; ++t) {
            animations.remove("fish_animation_" + std::to_string(t));
            animations.remove("dfish_animation_" + std::to_string(t));
        }
        for (const char* name :
             {"jineng_tianhuo", "longpao_zidan", "jineng_zhadan", "jineng_daodan", "hailang"}) {
            animations.remove(name);
        }
        for (const char* sheet : {"scene/fishlist.plist", "scene/scene0.plist",
                                  "scene/scene1.plist", "scene/scene2.plist"}) {
            frames.removeSheet(sheet);
        }
        for (const char* name :
             {"scene/pao.zeq", "scene/scene0.pvr.ccz", "scene/scene1.zeq", "scene/scene2.zeq",
              "scene/fishlist.zeq", "scene/jinneg_huo_bg.zeq", "scene/map1.zeq", "scene/map2.zeq",
              "scene/map3.zeq"}) {
            textures.release(name);
        }
        // Files are numbered from 1 while tunes count from 0, so these are tunes 0 to 4; number 5
        // also serves music index 4.
        for (int n = 5; n >= 1; --n) {
            audio.unloadMusic("music/scene_music" + std::to_string(n) + ".mp3");
        }
    }
}

// Destroys the previous implementation, so a pointer obtained from services() must not be kept
// across this call.
void StaticFunc::setOnlineServices(std::unique_ptr<OnlineServices> services) {
    installedServices() = std::move(services);
}

OnlineServices* StaticFunc::services() { return installedServices().get(); }

void StaticFunc::load_gailv1() {
    // The return leaves the function once the request is passed on, so the log line below is
    // reached only without services. The other requests follow the same pattern.
    if (auto* s = services()) return s->load_gailv1();
    engine::log("load_gailv1: no online services");
}

void StaticFunc::getBossPara() {
    if (auto* s = services()) return s->getBossPara();
    engine::log("getBossPara: no online services");
}

void StaticFunc::getTime() {
    if (auto* s = services()) return s->getTime();
    engine::log("getTime: no online services");
}

void StaticFunc::checkGG() {
    if (auto* s = services()) return s->checkGG();
    engine::log("checkGG: no online services");
}

void StaticFunc::baidu_update() {
    if (auto* s = services()) return s->baidu_update();
    engine::log("baidu_update: no online services");
}

void StaticFunc::buy_item(int code) {
    // Stored before the call because the host side may rely on it; it stays set even when there is
    // no host.
    item_index = code;
    if (auto* s = services()) return s->startLoginWithType(code);
    engine::log("buy_item %d: no host", code);
}

void StaticFunc::initDeviceNo(std::string_view deviceNo) {
    auto& settings = engine::Settings::get();
    settings.setString("DeviceNo", deviceNo);
    settings.flush();
}

}  // namespace reef
