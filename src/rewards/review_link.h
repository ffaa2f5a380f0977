#pragma once
// The address of the game's page in the app store that the free-gold review button opens. A
// configuration value, empty by default; with it empty the review button changes nothing.

#include <string>
#include <string_view>

namespace reef {

class ReviewLink {
  public:
    static const std::string& get();
    static void set(std::string_view link);
};

}  // namespace reef
