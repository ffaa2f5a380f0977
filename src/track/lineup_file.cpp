/*
 * Walks the text once with a single open lineup, which collects entries until the next "{" line or
 * the end of reading files it under its number. Each "{" line read uses up a number, even if its
 * lineup is then left out for having no entries, so the numbers in the map can have gaps. Entry
 * lines before the first "{" are dropped, as the start is still 0.
 */
#include "track/lineup_file.h"

#include <utility>

#include "core/text_number.h"
#include "track/archive_text.h"

namespace reef {

LineupFile parseLineupFile(std::string_view text) {
    LineupFile file;
    LineReader lines(text);
    int number = 0;
    LineupInfo open;
    std::size_t entries = 0;
    const auto store = [&] {
        if (!open.entries.empty()) file.lineups.emplace(number, std::move(open));
    };
    while (const auto line = lines.next()) {
        if (startsWith(*line, '?')) {
            file.endMarker = true;
            break;
        }
        if (startsWith(*line, '{')) {
            // Must run before the number moves on, or the finished lineup would be filed under its
            // successor's number.
            store();
            open.entries.clear();
            ++number;
            // A missing end keeps the previous lineup's end; only the start is cleared.
            open.startFrame = 0;
            FieldSplitter fields(line->substr(1), "-}");
            if (const auto start = fields.next()) {
                // After an end of 200, a line with only the start 150 opens 150 to 200; with only
                // 300 its entries are dropped.
                open.startFrame = leadingInt(*start);
                if (const auto end = fields.next()) open.endFrame = leadingInt(*end);
            }
        } else if (startsWith(*line, '(')) {
            FishInLineup entry;
            FieldSplitter fields(line->substr(1), ",)");
            if (const auto id = fields.next()) {
                entry.scriptId = leadingInt(*id);
                if (const auto frame = fields.next()) entry.frame = leadingInt(*frame);
            }
            if (open.startFrame > 0 && open.endFrame >= open.startFrame) {
                // Counts the accepted entries of all lineups together: the 65536th is stored, the
                // next one stops the reading.
                if (entries == LineupFile::kMaxEntries) {
                    file.damage =
                        "line " + std::to_string(lines.lineNumber()) + ": too many entries";
                    break;
                }
                open.entries.push_back(entry);
                ++entries;
            }
        }
    }
    // A file cut short still keeps the lineup it was reading.
    store();
    return file;
}

}  // namespace reef
