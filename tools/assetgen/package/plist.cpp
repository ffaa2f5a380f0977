/*
 * Turns a tree of property-list values into XML text. write_plist wraps the root dictionary in the
 * document header and hands it to emit, which appends to one shared string and calls itself for
 * nested dictionaries and arrays. String values and keys pass through escape on the way.
 */
#include "package/plist.h"

#include <cstdio>

namespace assetgen {
namespace {

std::string escape(const std::string& s) {
    std::string out;
    // One pass over the input, so the ampersand of an entity just written is not escaped again:
    // "a<b" becomes "a&lt;b".
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

void emit(const PlistValue& value, std::string& out, int depth) {
    const std::string pad(static_cast<size_t>(depth), '\t');
    if (auto s = std::get_if<std::string>(&value.v)) {
        out += pad + "<string>" + escape(*s) + "</string>\n";
    } else if (auto i = std::get_if<long long>(&value.v)) {
        out += pad + "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (auto d = std::get_if<double>(&value.v)) {
        char buf[64];
        // Six significant digits: 0.1234567 is written as 0.123457, and 2.0 as plain 2 inside the
        // real tag.
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        out += pad + "<real>" + buf + "</real>\n";
    } else if (auto b = std::get_if<bool>(&value.v)) {
        out += pad + (*b ? "<true/>\n" : "<false/>\n");
    } else if (auto dict = std::get_if<PlistDict>(&value.v)) {
        out += pad + "<dict>\n";
        for (const auto& [k, v] : *dict) {
            // A key sits one tab deeper than its dict tag, level with the value that emit writes
            // right after it.
            out += pad + "\t<key>" + escape(k) + "</key>\n";
            emit(v, out, depth + 1);
        }
        out += pad + "</dict>\n";
    } else if (auto arr = std::get_if<PlistArray>(&value.v)) {
        out += pad + "<array>\n";
        for (const auto& v : *arr) emit(v, out, depth + 1);
        out += pad + "</array>\n";
    }
}

}  // namespace

std::string write_plist(const PlistDict& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // Depth 0 leaves the root dict unindented.
    emit(PlistValue(root), out, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace assetgen
