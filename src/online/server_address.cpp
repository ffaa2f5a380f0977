/*
 * Keeps the one server base address for the whole program and builds request addresses and form
 * values from it.
 */
#include "online/server_address.h"

namespace reef {
namespace {

std::string& current() {
    static std::string base(ServerAddress::kDefault);
    return base;
}

}  // namespace

bool ServerAddress::set(std::string_view base) {
    std::string b(base);
    while (!b.empty() && b.back() == '/') b.pop_back();
    // 7 and 8 are the lengths of the scheme prefixes; a longer text means that something follows
    // them.
    const bool http = b.rfind("http://", 0) == 0 && b.size() > 7;
    const bool https = b.rfind("https://", 0) == 0 && b.size() > 8;
    if (!http && !https) return false;
    if (b.find_first_of(" \t\r\n") != std::string::npos) return false;
    current() = std::move(b);
    return true;
}

const std::string& ServerAddress::base() { return current(); }

std::string ServerAddress::url(std::string_view path) { return current() + std::string(path); }

std::string formEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on unsigned bytes, so the upper half of a byte above 127 still gives an index from 0
    // to 15. The sign & is 0x26 and becomes %26; a UTF-8 character becomes one %XX for each of its
    // bytes.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace reef
