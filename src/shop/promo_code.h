#pragma once
// The promotional code the redeem panel honours once on the device, without asking the server.
// A setting of the build's configuration; "135724" until the configuration sets another.

#include <string>
#include <string_view>

namespace reef {

class PromoCode {
  public:
    static constexpr std::string_view kDefault = "135724";

    static const std::string& get();
    // An empty code switches the local reward off: no entered code can equal it.
    static void set(std::string_view code);
};

}  // namespace reef
