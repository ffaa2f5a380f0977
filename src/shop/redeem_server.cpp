/*
 * Builds the address and the form body of a redeem request. The address comes from one replaceable
 * function shared by the whole process, with kDefaultBase as the fallback while none is set, and
 * the body carries the code percent-encoded.
 */
#include "shop/redeem_server.h"

namespace reef {
namespace {

RedeemServer::UrlFn& current() {
    static RedeemServer::UrlFn url;
    return url;
}

}  // namespace

void RedeemServer::setUrl(UrlFn url) { current() = std::move(url); }

std::string RedeemServer::url(std::string_view path) {
    if (current()) return current()(path);
    return std::string(kDefaultBase) + std::string(path);
}

std::string RedeemServer::body(std::string_view code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "code=";
    // Reading bytes as unsigned keeps c >> 4 within 0 to 15 for non-ASCII bytes too.
    for (unsigned char c : code) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: '&' is 0x26 and becomes %26.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace reef
