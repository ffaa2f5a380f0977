#pragma once
// Opening a link in the desktop's browser or mail program.

#include <string>
#include <string_view>

namespace engine {

// Only http, https and mailto links are opened (with xdg-open, the link as its own argument);
// others are refused with a log line. Headless, the link is only logged.
bool openUrl(std::string_view url);
void setOpenUrlHeadless(bool headless);
// The last link accepted, for tests.
std::string lastOpenedUrl();

}  // namespace engine
