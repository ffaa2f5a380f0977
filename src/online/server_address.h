#pragma once
// Where the game server lives: scheme, host and port, e.g. "http://127.0.0.1:8787". A setting of
// the configuration (the command line's --server overrides it); the game needs only the paths.

#include <string>
#include <string_view>

namespace reef {

class ServerAddress {
  public:
    static constexpr std::string_view kDefault = "http://127.0.0.1:8787";

    // Trailing slashes are dropped. Returns false (keeping the old address) unless the base is
    // http:// or https:// followed by a host.
    static bool set(std::string_view base);
    static const std::string& base();
    // base + path; path starts with "/".
    static std::string url(std::string_view path);
};

// application/x-www-form-urlencoded value: everything but unreserved characters as %XX, so that
// outside text cannot add or change form fields.
std::string formEncode(std::string_view value);

}  // namespace reef
