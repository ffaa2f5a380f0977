#pragma once
// A tiny writer for XML property lists (the format the engine's property-list reader takes).
// Dictionary keys keep insertion order so output is deterministic.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace assetgen {

struct PlistValue;
using PlistDict = std::vector<std::pair<std::string, PlistValue>>;
using PlistArray = std::vector<PlistValue>;

struct PlistValue {
    std::variant<std::string, long long, double, bool, PlistDict, PlistArray> v;
    PlistValue(const char* s) : v(std::string(s)) {}
    PlistValue(std::string s) : v(std::move(s)) {}
    PlistValue(int i) : v(static_cast<long long>(i)) {}
    PlistValue(long long i) : v(i) {}
    PlistValue(double d) : v(d) {}
    PlistValue(bool b) : v(b) {}
    PlistValue(PlistDict d) : v(std::move(d)) {}
    PlistValue(PlistArray a) : v(std::move(a)) {}
};

// The whole document, with the XML header and a <dict> root.
std::string write_plist(const PlistDict& root);

}  // namespace assetgen
