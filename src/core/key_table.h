#pragma once
// A read-only table loaded from a property list whose root maps keys to values. Values are read
// as text and converted on lookup; a missing key reads as the empty text, so 0 as a number.

#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/res/plist.h"

namespace reef {

class KeyTable {
  public:
    // Loads the file through the package search paths. A file that cannot be loaded, or whose
    // root is not a dictionary, leaves the table empty.
    explicit KeyTable(std::string path);
    // A table over an already parsed root.
    KeyTable(std::string path, engine::PlistValue root);

    const std::string& path() const { return path_; }
    std::size_t size() const { return root_.size(); }

    std::string stringFromKey(std::string_view key) const;
    // Leading decimal integer of the value.
    int intFromKey(std::string_view key) const;
    // Leading decimal real of the value.
    float floatFromKey(std::string_view key) const;
    // False for the empty text, "0" and "false"; true otherwise.
    bool booleanFromKey(std::string_view key) const;
    // "{x,y}".
    engine::Vec2 pointFromKey(std::string_view key) const;
    // "{w,h}".
    engine::Size sizeFromKey(std::string_view key) const;
    // "{{x,y},{w,h}}".
    engine::Rect rectFromKey(std::string_view key) const;

  private:
    std::string path_;
    engine::PlistValue root_ = engine::PlistValue::dict();
};

}  // namespace reef
