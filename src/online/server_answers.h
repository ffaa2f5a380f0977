#pragma once
// The game server's answer formats, read with bounds: no answer can overrun a field or a table.

#include <optional>
#include <string>
#include <string_view>

namespace reef {

// Longest field of the table answers; longer fields keep their first characters.
inline constexpr std::size_t kMaxAnswerField = 9;
// Longest title or content of an announcement, in bytes.
inline constexpr std::size_t kMaxAnnouncementText = 255;

// Probability table: fields ended by "%", the answer ended by "-". Each field is stored in
// StaticFunc's tables as soon as its "%" is read; returns the number of fields read.
int applyGailvAnswer(std::string_view body);
// Boss-room table: fields ended by "%", no end mark, at most 15 fields.
int applyBossAnswer(std::string_view body);
// The server time, read like atoi.
long long parseTimeAnswer(std::string_view body);

struct Announcement {
    std::string title;
    std::string content;
    int version = 0;
};
// "title-content-version"; fields after the third are ignored.
Announcement parseAnnouncement(std::string_view body);
// Stores a newer announcement in the settings and announces it with "HALLGONGGAO"; false when its
// version is not above the stored one.
bool applyAnnouncement(std::string_view body);

// The account backup form of the current record (the user id form-encoded).
std::string backupForm();
// Longest part of an answer that goes into the log, in bytes.
inline constexpr std::size_t kMaxLoggedAnswer = 200;
// An answer as the log shows it: its first kMaxLoggedAnswer bytes, control bytes as \xNN, so
// that a server cannot write lines of its own into the log.
std::string loggableAnswer(std::string_view body);

// The redeem answer: nothing for "error", otherwise the reward number read like atoi (a body
// that is not a number reads as 0).
std::optional<int> parseRedeemAnswer(std::string_view body);

}  // namespace reef
