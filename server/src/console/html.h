#pragma once
// Pieces of the console's server-rendered pages: escaping, the page frame and form fields. Every
// text that comes from players or operators goes through `escape`.

#include <optional>
#include <string>
#include <string_view>

namespace reefserver::html {

// `text` safe inside element content and inside quoted attribute values.
std::string escape(std::string_view text);

// A whole page: title, the navigation (when `operatorName` is not empty), a message line
// (`notice`, already escaped text or empty) and `body` (markup).
std::string page(const std::string& title, const std::string& operatorName, const std::string& csrf,
                 const std::string& notice, const std::string& body);

// The hidden field that carries the session's CSRF token in every form.
std::string csrfField(const std::string& csrf);

// The message line of a page: good news, or what went wrong.
std::string notice(const std::string& text);
std::string problem(const std::string& text);

// A link; both are escaped here.
std::string link(const std::string& href, const std::string& text);

// A form field holding a whole number from `lo` to `hi`, or false.
bool wholeNumber(const std::string& text, long long lo, long long hi, long long* out);

// "12,345,678".
std::string grouped(long long n);
// Grouped, or a dash where there is no figure.
std::string groupedOrDash(const std::optional<long long>& n);
// "2026-12-26 08:30 UTC".
std::string utcTime(long long t);

}  // namespace reefserver::html
