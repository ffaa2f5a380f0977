/*
 * Reads the server's answer bodies into StaticFunc's tables, the settings or plain values, and
 * writes the backup form from the same records. Both table answers run through forEachField, which
 * cuts the body into short fields and leaves it to the store function to decide which indexes have
 * a place. Announcements are split at dashes instead and reach the settings only if their version
 * is newer.
 */
#include "online/server_answers.h"

#include "core/static_func.h"
#include "core/text_number.h"
#include "engine/core/director.h"
#include "engine/io/log.h"
#include "engine/res/settings.h"
#include "online/server_address.h"

namespace reef {
namespace {

// Walks "%"-ended fields, calling store(index, text) for each; stops at `end` or the body's end.
// Characters after the last "%" are dropped.
template <class Store>
int forEachField(std::string_view body, char end, Store store) {
    std::string field;
    int index = 0;
    for (char c : body) {
        // Tested before anything else, so the end mark also stops the walk in the middle of a
        // field and that field is lost. With '-' as the mark, "12%7%-3%" stores "12" and "7" and
        // returns 2. A zero end mark switches the test off.
        if (end && c == end) break;
        if (c == '%') {
            store(index++, std::string_view(field));
            field.clear();
        } else if (field.size() < kMaxAnswerField) {
            field += c;
        }
    }
    return index;
}

// The table's rows come one after another, so index / kTypes is the row and index % kTypes the
// column. The later positions are written out as numbers and have to be moved if the table's
// dimensions change. Fields beyond 88 are counted but not stored.
void storeGailvField(int index, std::string_view text) {
    constexpr int kTypes = StaticFunc::kGailvTypes;
    if (index < StaticFunc::kPeriods * kTypes) {
        StaticFunc::cFishGailv1[static_cast<size_t>(index / kTypes)][static_cast<size_t>(index % kTypes)] =
            static_cast<float>(leadingReal(text));
    } else if (index < 86) {
        StaticFunc::cFishPers[static_cast<size_t>(index - 78)] = leadingInt(text);
    } else if (index == 86) {
        StaticFunc::cFishTime = leadingInt(text);
    } else if (index == 87) {
        // Can only switch the flag on; another value leaves it as it was.
        if (leadingInt(text) == 1) StaticFunc::cFishdenglu = true;
    } else if (index == 88) {
        StaticFunc::cFishgao = leadingInt(text);
    }
}

// At most max bytes, never ending inside a UTF-8 character: the cut backs off over continuation
// bytes so the stored text stays valid.
std::string_view bounded(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    // s is longer than max here, so s[cut] exists. If a three-byte character starts at byte 254
    // and max is 255, the cut steps back from 255 to 254 and the whole character is dropped.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut);
}

}  // namespace

int applyGailvAnswer(std::string_view body) {
    const int n = forEachField(body, '-', storeGailvField);
    engine::log("update gailv success");
    return n;
}

int applyBossAnswer(std::string_view body) {
    // The return value counts the fields read, which can be more than the number stored.
    return forEachField(body, '\0', [](int index, std::string_view text) {
        if (index < StaticFunc::kCannonLevels)
            StaticFunc::bossGalvT[static_cast<size_t>(index)] = static_cast<float>(leadingReal(text));
    });
}

long long parseTimeAnswer(std::string_view body) { return leadingInt64(body); }

std::string loggableAnswer(std::string_view body) {
    std::string out;
    // substr stops at the end of a shorter body, so no length check is needed first.
    for (const char c : body.substr(0, kMaxLoggedAnswer)) {
        const auto byte = static_cast<unsigned char>(c);
        // As unsigned values the bytes of UTF-8 characters lie above 0x7f and pass unchanged,
        // while a newline turns into the four characters \x0a.
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (body.size() > kMaxLoggedAnswer) out += "...";
    return out;
}

std::optional<int> parseRedeemAnswer(std::string_view body) {
    // Only the exact word counts as a refusal; a longer text that begins with it is read as a
    // number.
    if (body == "error") return std::nullopt;
    return leadingInt(body);
}

Announcement parseAnnouncement(std::string_view body) {
    Announcement a;
    std::string_view fields[3];
    int n = 0;
    size_t start = 0;
    // "Sale-Today-5-x" gives "Sale", "Today" and "5"; the rest is ignored. A dash inside a title
    // or content would start the next field, and fields that the body does not reach stay empty.
    while (n < 3) {
        const size_t dash = body.find('-', start);
        fields[n++] = body.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    a.title = bounded(fields[0], kMaxAnnouncementText);
    a.content = bounded(fields[1], kMaxAnnouncementText);
    // At most nine characters are read, so the number fits in an int.
    a.version = leadingInt(bounded(fields[2], kMaxAnswerField));
    return a;
}

bool applyAnnouncement(std::string_view body) {
    const Announcement a = parseAnnouncement(body);
    auto& settings = engine::Settings::get();
    // An equal version is refused too, so the same announcement is not shown as new each time it
    // is fetched.
    if (a.version <= settings.getInt("gonggao_version")) return false;
    settings.setInt("gonggao_version", a.version);
    settings.setString("gg_title", a.title);
    settings.setString("gg_content", a.content);
    // Written out before the event, so that listeners find the new title and content already
    // stored.
    settings.flush();
    engine::Director::get().events().dispatch("HALLGONGGAO");
    return true;
}

// Collects the record from two places, the StaticFunc files and the settings. Only the device
// number is free text; the other values come from integers and need no encoding.
std::string backupForm() {
    auto& s = engine::Settings::get();
    auto file = [](const char* name) { return std::to_string(StaticFunc::getFileData(name)); };
    auto setting = [&s](const char* key) { return std::to_string(s.getInt(key)); };
    return "userid=" + formEncode(s.getString("DeviceNo")) + "&gamemoney=" + file("gameMoney.txt") +
           "&gamezuanshi=" + file("nengLiang.txt") + "&isvip=" + setting("player_vip") +
           "&unlockRoomNum=" + setting("unlockRoomNum") + "&prevtime=" + setting("prevTime") +
           "&logindays=" + setting("LoginDays") + "&leijichongzhi=" + file("totalbuy.txt") +
           "&viplevel=" + file("vipLevel.txt") + "&first_time=" + file("first_time.txt") +
           "&first_boss_time=" + file("first_boss_time.txt") + "&bossroom_flag=" + setting("bossroom_flag") +
           "&onlinetime=" + file("onlinetime.txt") + "&onlinehalltime=" + file("onlinehalltime.txt");
}

}  // namespace reef
