/*
 * Looks up property-list values by key and converts them to the type the caller asks for. The
 * constructors accept only a dictionary as root and otherwise leave the table empty, so lookups
 * then give empty or zero results. Text, integer and real lookups switch on the stored type, while
 * the boolean and geometry lookups go through stringFromKey and interpret its text.
 */
#include "core/key_table.h"

#include <climits>
#include <cmath>
#include <vector>

#include "core/text_number.h"
#include "engine/io/log.h"

namespace reef {

namespace {

// The reals of "{a,b}" or "{{a,b},{c,d}}" in order; braces and blanks are separators.
std::vector<float> braceNumbers(std::string_view text) {
    std::vector<float> out;
    std::string cur;
    // Empty pieces are skipped, not read as 0: "{{1,2},{3,4}}" gives 1, 2, 3, 4, but "{,5}" gives
    // only 5, too few for a point.
    auto flush = [&] {
        if (!cur.empty()) out.push_back(static_cast<float>(leadingReal(cur)));
        cur.clear();
    };
    for (char ch : text) {
        if (ch == '{' || ch == '}' || ch == ',' || ch == ' ') {
            flush();
        } else {
            cur += ch;
        }
    }
    // Catches a last number with no separator behind it, as in "1,2".
    flush();
    return out;
}

// Converting a double outside the int range is undefined, so the ends are clamped first. NaN fails
// every comparison and needs its own test.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

KeyTable::KeyTable(std::string path) : path_(std::move(path)) {
    if (auto root = engine::loadPlist(path_)) {
        if (root->isDict()) {
            root_ = std::move(*root);
        } else {
            engine::log("table %s: root is not a dictionary", path_.c_str());
        }
    }
}

KeyTable::KeyTable(std::string path, engine::PlistValue root) : path_(std::move(path)) {
    if (root.isDict()) root_ = std::move(root);
}

std::string KeyTable::stringFromKey(std::string_view key) const {
    const auto* v = root_.find(key);
    if (!v) return {};
    switch (v->type()) {
        case engine::PlistValue::Type::String:
        case engine::PlistValue::Type::Real:
            return v->asString();
        case engine::PlistValue::Type::Integer:
            return std::to_string(v->asInt64());
        case engine::PlistValue::Type::Bool:
            return v->asBool() ? "true" : "false";
        // Any other type, such as a nested dictionary, reads like a missing key.
        default:
            return {};
    }
}

int KeyTable::intFromKey(std::string_view key) const {
    const auto* v = root_.find(key);
    if (!v) return 0;
    switch (v->type()) {
        case engine::PlistValue::Type::String:
            return leadingInt(v->asString());
        case engine::PlistValue::Type::Integer:
        case engine::PlistValue::Type::Real:
            // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
            return clampToInt(std::trunc(v->asDouble()));
        case engine::PlistValue::Type::Bool:
            return v->asBool() ? 1 : 0;
        default:
            return 0;
    }
}

float KeyTable::floatFromKey(std::string_view key) const {
    const auto* v = root_.find(key);
    if (!v) return 0;
    switch (v->type()) {
        case engine::PlistValue::Type::String:
            return static_cast<float>(leadingReal(v->asString()));
        case engine::PlistValue::Type::Integer:
        case engine::PlistValue::Type::Real:
            return static_cast<float>(v->asDouble());
        case engine::PlistValue::Type::Bool:
            return v->asBool() ? 1.f : 0.f;
        default:
            return 0;
    }
}

// Judges the text form, so integer 0 and a stored false are both false, but the text "0.0" is
// true.
bool KeyTable::booleanFromKey(std::string_view key) const {
    const std::string s = stringFromKey(key);
    return !(s.empty() || s == "0" || s == "false");
}

engine::Vec2 KeyTable::pointFromKey(std::string_view key) const {
    const auto n = braceNumbers(stringFromKey(key));
    if (n.size() < 2) return {};
    return {n[0], n[1]};
}

engine::Size KeyTable::sizeFromKey(std::string_view key) const {
    const auto n = braceNumbers(stringFromKey(key));
    if (n.size() < 2) return {};
    return {n[0], n[1]};
}

engine::Rect KeyTable::rectFromKey(std::string_view key) const {
    const auto n = braceNumbers(stringFromKey(key));
    // Fewer than four numbers give a default rectangle, not a partly filled one; numbers beyond
    // the fourth are ignored.
    if (n.size() < 4) return {};
    return {n[0], n[1], n[2], n[3]};
}

}  // namespace reef
