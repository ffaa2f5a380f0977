/*
 * Turns plist XML into a tree of PlistValue and reads that tree back through converting getters.
 * loadPlist fetches the bytes, parsePlist finds the value inside the plist element, and convert
 * and convertDict call each other down the nesting. Building is strict: one unknown element or bad
 * number makes the whole result nullopt. Reading is lenient: a getter that cannot convert the type
 * it finds gives zero, false or something empty.
 */
#include "engine/res/plist.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace engine {
namespace {

// Deeply nested documents would otherwise recurse without bound.
constexpr int kMaxDepth = 64;

std::optional<PlistValue> convert(const pugi::xml_node& node, int depth);

std::optional<std::int64_t> parseInteger(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars accepts neither leading spaces nor a plus sign, so " +42 " has to be reduced to
    // "42" first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be one number that fits 64 bits: "12px" and an overflow both give
    // nullopt.
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> parseReal(std::string_view s) {
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Only white space may follow the number: "1.5 " passes, "1.5x" does not.
    if (end == text.c_str() || (end && *end)) return std::nullopt;
    return v;
}

std::optional<PlistValue> convertDict(const pugi::xml_node& node, int depth) {
    PlistValue::Dict dict;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Keys and values must alternate. With two keys in a row the second is taken as the value
        // of the first, and convert refuses it because it knows no key element.
        if (std::strcmp(child.name(), "key") != 0) return std::nullopt;
        std::string key = child.text().get();
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element)
            valueNode = valueNode.next_sibling();
        if (!valueNode) return std::nullopt;
        auto value = convert(valueNode, depth + 1);
        if (!value) return std::nullopt;
        // A repeated key keeps its last value.
        dict.insert_or_assign(std::move(key), std::move(*value));
        // Steps over the value, so that the loop's next_sibling moves on towards the following
        // key.
        child = valueNode;
    }
    return PlistValue::dict(std::move(dict));
}

std::optional<PlistValue> convert(const pugi::xml_node& node, int depth) {
    // The outermost value has depth 0, so a value at depth 64 still converts and one at 65 fails
    // the document.
    if (depth > kMaxDepth) return std::nullopt;
    const std::string_view name = node.name();
    const char* text = node.text().get();
    if (name == "dict") return convertDict(node, depth);
    if (name == "array") {
        PlistValue::Array array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            auto value = convert(child, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return PlistValue::array(std::move(array));
    }
    // Dates and data stay as their text; base64 is not decoded.
    if (name == "string" || name == "date" || name == "data") return PlistValue::string(text);
    if (name == "integer") {
        const auto v = parseInteger(text);
        if (!v) return std::nullopt;
        return PlistValue::integer(*v);
    }
    if (name == "real") {
        const auto v = parseReal(text);
        if (!v) return std::nullopt;
        return PlistValue::real(*v);
    }
    if (name == "true") return PlistValue::boolean(true);
    if (name == "false") return PlistValue::boolean(false);
    return std::nullopt;
}

const PlistValue::Dict& emptyDict() {
    static const PlistValue::Dict d;
    return d;
}

const PlistValue::Array& emptyArray() {
    static const PlistValue::Array a;
    return a;
}

}  // namespace

PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    // type_ is left at its default, so this relies on a default-constructed value being a String.
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::integer(std::int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}

PlistValue PlistValue::real(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}

PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.int_ = b ? 1 : 0;
    return v;
}

PlistValue PlistValue::dict(Dict d) {
    PlistValue v;
    v.type_ = Type::Dict;
    v.dict_ = std::move(d);
    return v;
}

PlistValue PlistValue::array(Array a) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::move(a);
    return v;
}

std::string PlistValue::asString() const {
    switch (type_) {
        case Type::String:
            return text_;
        case Type::Integer:
            return std::to_string(int_);
        case Type::Real: {
            char buf[32];
            // Without a format, to_chars writes the shortest text that reads back as the same
            // double, 0.1 as "0.1"; 32 characters are enough for it.
            const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, real_);
            return ec == std::errc() ? std::string(buf, ptr) : std::string();
        }
        case Type::Bool:
            return int_ ? "true" : "false";
        default:
            return {};
    }
}

std::int64_t PlistValue::asInt64() const {
    switch (type_) {
        case Type::Integer:
        case Type::Bool:
            return int_;
        case Type::Real:
            // Casting a double outside the int64 range is undefined, and the limit lies just under
            // 2^63, about 9.223e18. Infinity, NaN and larger values become 0; the rest lose their
            // fraction, so -2.7 gives -2.
            if (!std::isfinite(real_) || std::fabs(real_) > 9.2e18) return 0;
            return static_cast<std::int64_t>(real_);
        case Type::String: {
            // Integers are tried first because a double cannot hold every one above 2^53. "2.9"
            // fails here, parses as a real and gives 2.
            if (const auto i = parseInteger(text_)) return *i;
            if (const auto d = parseReal(text_)) return PlistValue::real(*d).asInt64();
            return 0;
        }
        default:
            return 0;
    }
}

int PlistValue::asInt() const {
    // An integer of 3000000000 is clamped to 2147483647 below, but a real of 1e19 has already
    // become 0 in asInt64.
    const std::int64_t v = asInt64();
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

double PlistValue::asDouble() const {
    switch (type_) {
        case Type::Real:
            return real_;
        case Type::Integer:
        case Type::Bool:
            return static_cast<double>(int_);
        case Type::String:
            return parseReal(text_).value_or(0.0);
        default:
            return 0;
    }
}

float PlistValue::asFloat() const { return static_cast<float>(asDouble()); }

bool PlistValue::asBool() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer:
            return int_ != 0;
        case Type::Real:
            return real_ != 0;
        case Type::String:
            // Case matters, so "True" is false. Other text counts by its integer value: "2" is
            // true and "0.5" is false, although a Real of 0.5 is true.
            return text_ == "true" || text_ == "YES" || text_ == "yes" || asInt64() != 0;
        default:
            return false;
    }
}

const PlistValue::Dict& PlistValue::asDict() const {
    // The shared empty dict lets callers loop over a value of another type without checking it
    // first.
    return type_ == Type::Dict ? dict_ : emptyDict();
}

const PlistValue::Array& PlistValue::asArray() const {
    return type_ == Type::Array ? array_ : emptyArray();
}

PlistValue::Dict& PlistValue::mutableDict() {
    // A value of another type is discarded here, not converted.
    if (type_ != Type::Dict) *this = dict();
    return dict_;
}

PlistValue::Array& PlistValue::mutableArray() {
    if (type_ != Type::Array) *this = array();
    return array_;
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (type_ != Type::Dict) return nullptr;
    const auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

std::size_t PlistValue::size() const {
    if (type_ == Type::Dict) return dict_.size();
    if (type_ == Type::Array) return array_.size();
    return 0;
}

std::optional<PlistValue> parsePlist(std::string_view xml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!result) return std::nullopt;
    const pugi::xml_node root = doc.child("plist");
    if (!root) return std::nullopt;
    pugi::xml_node value = root.first_child();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) return std::nullopt;
    // Only the first element inside plist is read. The result owns copies of its text, so it can
    // outlive doc.
    return convert(value, 0);
}

std::optional<PlistValue> loadPlist(std::string_view name) {
    const auto bytes = Files::get().read(name);
    if (!bytes) {
        missingResource(name);
        return std::nullopt;
    }
    auto value = parsePlist(*bytes);
    if (!value) log("plist parse error: %.*s", static_cast<int>(name.size()), name.data());
    return value;
}

}  // namespace engine
