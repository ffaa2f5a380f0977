#pragma once
// Where the redeem panel sends its requests and how it writes their form. The app points it at
// the game server's address at start-up (setUrl with the configured server); until then the
// requests go to the server's default address.

#include <functional>
#include <string>
#include <string_view>

namespace reef {

class RedeemServer {
  public:
    static constexpr std::string_view kDefaultBase = "http://127.0.0.1:8787";
    static constexpr std::string_view kGiftPath = "/google/v1/gift.php";
    static constexpr std::string_view kAckPath = "/google/v1/gift_hand.php";

    using UrlFn = std::function<std::string(std::string_view path)>;
    // Empty: back to the default address.
    static void setUrl(UrlFn url);
    static std::string url(std::string_view path);
    // The form body "code=<code>", the code form-encoded so that it cannot add or change fields.
    static std::string body(std::string_view code);
};

}  // namespace reef
