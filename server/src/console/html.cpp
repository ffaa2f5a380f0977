#include "console/html.h"

#include <cstdlib>
#include <ctime>

namespace reefserver::html {

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string csrfField(const std::string& csrf) {
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + escape(csrf) + "\">";
}

std::string notice(const std::string& text) {
    return "<p class=\"notice\">" + escape(text) + "</p>";
}
std::string problem(const std::string& text) {
    return "<p class=\"error\">" + escape(text) + "</p>";
}

std::string link(const std::string& href, const std::string& text) {
    return "<a href=\"" + escape(href) + "\">" + escape(text) + "</a>";
}

bool wholeNumber(const std::string& text, long long lo, long long hi, long long* out) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::string groupedOrDash(const std::optional<long long>& n) { return n ? grouped(*n) : "—"; }

std::string grouped(long long n) {
    const bool negative = n < 0;
    std::string digits =
        std::to_string(negative ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string utcTime(long long t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // Fills the local tm rather than the static buffer gmtime shares, so concurrent requests
    // cannot overwrite each other's result. Seconds are dropped: 0 and 59 both give 1970-01-01
    // 00:00 UTC.
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
    return buf;
}

namespace {

constexpr const char* kStyle = R"CSS(
body{margin:0;font:15px/1.45 "DejaVu Sans",sans-serif;background:#06213a;color:#e8f4ff}
header{background:linear-gradient(#0b4f7d,#083a5e);padding:10px 24px;display:flex;align-items:center;gap:22px;border-bottom:3px solid #f2b632}
header h1{font-size:20px;margin:0;color:#ffd45a;letter-spacing:1px}
header nav a{color:#bfe6ff;text-decoration:none;margin-right:14px;font-weight:bold}
header nav a:hover{color:#fff}
header form{margin-left:auto}
main{padding:18px 24px;max-width:1180px}
h2{color:#ffd45a;font-size:18px;margin:22px 0 8px}
.card{background:#0b3456;border:1px solid #1f6a9c;border-radius:10px;padding:14px 18px;margin:10px 0}
.figures{display:flex;gap:14px;flex-wrap:wrap}
.figure{background:#0b3456;border:1px solid #1f6a9c;border-radius:10px;padding:10px 18px;min-width:150px}
.figure b{display:block;font-size:26px;color:#7fe0ff}
table{border-collapse:collapse;margin:6px 0}
th,td{border:1px solid #1f6a9c;padding:4px 10px;text-align:right}
th{background:#0e4670;color:#ffd45a}
td.text,th.text{text-align:left;max-width:420px;overflow-wrap:anywhere}
.hot{color:#ff8a7a;font-weight:bold}
.notice{background:#174a2a;border:1px solid #3fb26b;padding:8px 12px;border-radius:8px}
.error{background:#5a1d1d;border:1px solid #d65b5b;padding:8px 12px;border-radius:8px}
input,textarea,button{font:inherit}
input[type=text],input[type=password],input[type=number],textarea{background:#021426;color:#e8f4ff;border:1px solid #2b7fb8;border-radius:6px;padding:5px 8px}
button{background:#f2b632;color:#3a2400;border:0;border-radius:6px;padding:6px 14px;font-weight:bold;cursor:pointer}
button.quiet{background:#1f6a9c;color:#e8f4ff}
label{margin-right:12px}
svg text{fill:#bfe6ff;font-size:11px}
svg text.value{fill:#ffffff;font-size:10px}
svg text.unit{fill:#ffd45a;font-size:12px}
main a{color:#7fe0ff}
main a:visited{color:#c9b6ff}
main a:hover{color:#ffffff}
.pages{margin:8px 0}
.pages a,.pages b{margin-right:10px}
select{font:inherit;background:#021426;color:#e8f4ff;border:1px solid #2b7fb8;border-radius:6px;padding:5px 8px}
)CSS";

}  // namespace

std::string page(const std::string& title, const std::string& operatorName, const std::string& csrf,
                 const std::string& notice, const std::string& body) {
    std::string out = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                      escape(title) + " · Reefshot console</title><style>" + kStyle +
                      "</style></head><body><header><h1>Reefshot console</h1>";
    if (!operatorName.empty()) {
        out +=
            "<nav><a href=\"/\">Activity</a><a href=\"/economy\">Coins</a><a "
            "href=\"/players\">Players</a>"
            "<a href=\"/tables\">Tables</a><a href=\"/codes\">Codes</a><a "
            "href=\"/announcements\">Announcements</a>"
            "<a href=\"/operators\">Operators</a></nav>"
            "<form method=\"post\" action=\"/logout\">" +
            csrfField(csrf) + "<span>" + escape(operatorName) +
            "</span> <button class=\"quiet\" type=\"submit\">Log out</button></form>";
    }
    out += "</header><main><h2>" + escape(title) + "</h2>";
    if (!notice.empty()) out += notice;
    out += body + "</main></body></html>";
    return out;
}

}  // namespace reefserver::html
