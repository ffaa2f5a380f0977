/*
 * Parses track text in one pass with a line of lookahead: readHeader takes the fish types,
 * readPoint the points, and the first line that is not a point decides whether the file ends or
 * another track follows. Damage travels through the shared damage string, and the current line is
 * emptied at the same time, which ends both loops. The track being read at that moment is still
 * stored if it already has points.
 */
#include "track/track_file.h"

#include <optional>

#include "core/text_number.h"
#include "track/archive_text.h"

namespace reef {
namespace {

// The ")" is not a terminator, so it stays in the angle field and counts towards kMaxFieldLength.
constexpr std::string_view kTerminators = ",\r";

std::string lineDamage(int lineNumber, std::string_view what) {
    return "line " + std::to_string(lineNumber) + ": " + std::string(what);
}

// Fish types of a header line. A trailing field without terminator is dropped, so "3,4," CR
// gives 3, 4, 0.
bool readHeader(std::string_view line, int lineNumber, std::vector<int>& types,
                std::string& damage) {
    FieldSplitter fields(line, kTerminators);
    while (const auto field = fields.next()) {
        if (field->size() > TrackFile::kMaxFieldLength) {
            damage = lineDamage(lineNumber, "field too long");
            return false;
        }
        // Checked before adding, so 256 types are accepted and a 257th is damage.
        if (types.size() == TrackFile::kMaxFishTypes) {
            damage = lineDamage(lineNumber, "too many fish types");
            return false;
        }
        types.push_back(leadingInt(*field));
    }
    return true;
}

// A point line after its "(": x, y, angle; the ")" ends the number conversion of the angle,
// fields after the third are ignored and missing fields stay 0.
bool readPoint(std::string_view text, int lineNumber, TrackPoint& point, std::string& damage) {
    FieldSplitter fields(text, kTerminators);
    for (int i = 0; i < 3; ++i) {
        const auto field = fields.next();
        if (!field) break;
        if (field->size() > TrackFile::kMaxFieldLength) {
            damage = lineDamage(lineNumber, "field too long");
            return false;
        }
        // Coordinates go through an integer conversion, the angle through a real one, so only the
        // angle can carry a fraction.
        if (i == 0) point.position.x = static_cast<float>(leadingInt(*field));
        if (i == 1) point.position.y = static_cast<float>(leadingInt(*field));
        if (i == 2) point.angle = leadingReal(*field);
    }
    return true;
}

}  // namespace

TrackFile parseTrackFile(std::string_view text, std::span<const int> ids) {
    TrackFile file;
    LineReader lines(text);
    std::optional<std::string_view> line = lines.next();
    std::size_t k = 0;
    while (line && startsWithDigit(*line) && k < ids.size()) {
        VectorTrackInfo track;
        const bool headerRead = readHeader(*line, lines.lineNumber(), track.fishTypes, file.damage);
        // A damaged header leaves no line, so the point loop is skipped and the track, having no
        // points, is not stored.
        line = headerRead ? lines.next() : std::nullopt;
        while (line && startsWith(*line, '(')) {
            // Point 20001 is damage; the 20000 before it are kept as the track.
            if (track.points.size() == TrackFile::kMaxPoints) {
                file.damage = lineDamage(lines.lineNumber(), "too many points");
                line.reset();
                break;
            }
            TrackPoint point;
            if (!readPoint(line->substr(1), lines.lineNumber(), point, file.damage)) {
                line.reset();
                break;
            }
            track.points.push_back(point);
            line = lines.next();
        }
        // The test comes before the move, and a track without points is left out though its id is
        // used up by ++k.
        if (!track.points.empty()) file.tracks.emplace(ids[k], std::move(track));
        // Looked at before k advances, so a file with exactly as many tracks as ids still gets its
        // end marker noted.
        if (line && startsWith(*line, '?')) {
            file.endMarker = true;
            break;
        }
        ++k;
    }
    return file;
}

}  // namespace reef
