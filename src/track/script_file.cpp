/*
 * Turns the script text into frames by script id, and separately redraws the fish types of one
 * script. The parser reads one line ahead: the line that ends a script's frames is kept and then
 * judged as end marker or next header. The class lists take their fish type during parsing, so a
 * later replaceFishTypes on the frames does not alter them.
 */
#include "track/script_file.h"

#include <algorithm>
#include <optional>

#include "core/text_number.h"
#include "track/archive_text.h"

namespace reef {
namespace {

// A frame line after its "(": flag, fish type, frame, track id, x, y. Fields missing at the end
// of the line keep 0.
ScriptFrame readFrame(std::string_view text) {
    int values[6] = {};
    FieldSplitter fields(text, ",\r");
    for (int& value : values) {
        const auto field = fields.next();
        if (!field) break;
        value = leadingInt(*field);
    }
    // The file's order differs from the struct's: 1,5,30,1003,8,9 becomes flag true, frame 30,
    // track 1003, type 5, offsets 8 and 9.
    return {values[0] != 0, values[2], values[3], values[1], values[4], values[5]};
}

}  // namespace

ScriptFile parseScriptFile(std::string_view text, std::span<const int> ids) {
    ScriptFile file;
    LineReader lines(text);
    std::optional<std::string_view> line = lines.next();
    std::size_t k = 0;
    while (line && startsWithDigit(*line) && k < ids.size()) {
        const int scriptClass = leadingInt(*line);
        std::vector<ScriptFrame> frames;
        line = lines.next();
        while (line && startsWith(*line, '(') && frames.size() < ScriptFile::kMaxFrames) {
            frames.push_back(readFrame(line->substr(1)));
            line = lines.next();
        }
        if (!frames.empty()) {
            // Taken before the frames are moved into the map below, which leaves the vector
            // unspecified.
            const RandScriptInfo info{ids[k], frames.back().fishType};
            if (scriptClass == 1) file.class1.push_back(info);
            if (scriptClass == 2) file.class2.push_back(info);
            file.scripts.emplace(ids[k], std::move(frames));
        }
        if (line && startsWith(*line, '?')) {
            file.endMarker = true;
            break;
        }
        // A script without frames uses up its id too, so the scripts after it keep theirs.
        ++k;
    }
    return file;
}

void replaceFishTypes(std::vector<ScriptFrame>& frames, const std::function<double()>& random01) {
    if (frames.empty()) return;
    const auto setAll = [&](int type) {
        for (auto& f : frames) f.fishType = type;
    };
    // Single-precision products, clamped because random01 may return exactly 1.
    int type = frames.front().fishType;
    if (type <= 2) {
        const float r = static_cast<float>(random01());
        // Truncation gives each type an equal share: 0.5 gives 5.5 and so 5, while 1.0 gives 11,
        // clamped to 10.
        type = std::min(static_cast<int>(static_cast<unsigned>(r * 11.0f)), 10);
        setAll(type);
    }
    // Tests the type just drawn as well, so a first frame of type 1 that draws 5 is drawn again,
    // and 0.5 then gives 9.
    if (type >= 4 && type <= 9) {
        const float r = static_cast<float>(random01());
        setAll(std::min(static_cast<int>(static_cast<unsigned>(r * 11.0f + 4.0f)), 14));
    }
}

}  // namespace reef
