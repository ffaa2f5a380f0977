#pragma once
// XML property lists: dict, array, string, integer, real, true/false, date (kept as its text),
// data (kept as its base64 text).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { String, Integer, Real, Bool, Dict, Array };
    using Dict = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;  // an empty string
    static PlistValue string(std::string s);
    static PlistValue integer(std::int64_t v);
    static PlistValue real(double v);
    static PlistValue boolean(bool v);
    static PlistValue dict(Dict d = {});
    static PlistValue array(Array a = {});

    Type type() const { return type_; }
    bool isString() const { return type_ == Type::String; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Conversions are lenient, as callers read numbers that were written as strings:
    // a string is parsed, a bool is 0/1, a dict or array gives the default.
    std::string asString() const;
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // Empty for other types.
    const Dict& asDict() const;
    const Array& asArray() const;
    Dict& mutableDict();
    Array& mutableArray();

    // The dict entry, or nullptr when this is not a dict or the key is absent.
    const PlistValue* find(std::string_view key) const;
    // Element count of a dict or array, 0 otherwise.
    std::size_t size() const;

  private:
    Type type_ = Type::String;
    std::string text_;
    std::int64_t int_ = 0;
    double real_ = 0;
    Dict dict_;
    Array array_;
};

// nullopt for a malformed document (no <plist> root value, bad XML, unknown element).
std::optional<PlistValue> parsePlist(std::string_view xml);
// Reads through Files; a missing file logs a missing resource, a bad one
// "plist parse error: <name>".
std::optional<PlistValue> loadPlist(std::string_view name);

}  // namespace engine
