#include "http_request.h"

#include <cctype>
#include <vector>

namespace reefserver {
namespace {

// Accepts visible ASCII without HTTP separators. Bytes are taken as unsigned so that those above
// 127 are refused rather than seen as negative.
bool isToken(std::string_view s) {
    if (s.empty()) return false;
    for (const unsigned char c : s)
        if (c <= 32 || c >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) !=
                                       std::string_view::npos)
            return false;
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

ParsedRequest invalid(int status) {
    ParsedRequest p;
    p.state = ParsedRequest::State::Invalid;
    p.errorStatus = status;
    return p;
}

}  // namespace

ParsedRequest parseRequest(std::string_view data, std::size_t maxHeadBytes, std::size_t maxBodyBytes) {
    // Lines end in CRLF, or in a bare LF as some clients send; empty lines before a request are
    // skipped (and count towards the head's size).
    std::vector<std::string_view> lines;
    std::size_t pos = 0, bodyStart = std::string_view::npos;
    while (bodyStart == std::string_view::npos) {
        const std::size_t nl = data.find('\n', pos);
        if (nl == std::string_view::npos)
            return data.size() > maxHeadBytes ? invalid(431) : ParsedRequest{};
        std::string_view line = data.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl + 1;
        if (!line.empty())
            lines.push_back(line);
        else if (!lines.empty())
            bodyStart = pos;
        if (pos > maxHeadBytes + 4) return invalid(431);
    }

    const std::string_view line = lines[0];
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) return invalid(400);
    ParsedRequest p;
    HttpRequest& r = p.request;
    r.method = std::string(line.substr(0, sp1));
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (!isToken(r.method) || target.empty() || target[0] != '/') return invalid(400);
    for (const unsigned char c : target)
        if (c <= 32 || c >= 127) return invalid(400);
    if (version == "HTTP/1.0") r.keepAlive = false;
    else if (version != "HTTP/1.1") return invalid(version.rfind("HTTP/", 0) == 0 ? 505 : 400);
    r.path = std::string(target.substr(0, target.find('?')));

    bool haveLength = false;
    std::size_t length = 0;
    bool haveHost = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view field = lines[i];
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || !isToken(field.substr(0, colon))) return invalid(400);
        const std::string_view name = field.substr(0, colon);
        const std::string_view value = trim(field.substr(colon + 1));
        for (const unsigned char c : value)
            if ((c < 32 && c != '\t') || c == 127) return invalid(400);
        if (equalsIgnoringCase(name, "Content-Length")) {
            if (value.empty() || value.size() > 9) return value.size() > 9 ? invalid(413) : invalid(400);
            std::size_t n = 0;
            for (const char c : value) {
                if (c < '0' || c > '9') return invalid(400);
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            // Two lengths that differ leave the body's end in doubt: refuse rather than guess.
            if (haveLength && n != length) return invalid(400);
            haveLength = true;
            length = n;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            return invalid(411);  // the game sends whole bodies with their length
        } else if (equalsIgnoringCase(name, "Host")) {
            // One host, or the request names no single site.
            if (haveHost) return invalid(400);
            haveHost = true;
        } else if (equalsIgnoringCase(name, "Connection")) {
            if (equalsIgnoringCase(value, "close")) r.keepAlive = false;
            else if (equalsIgnoringCase(value, "keep-alive")) r.keepAlive = true;
        }
    }
    if (!haveHost && version == "HTTP/1.1") return invalid(400);  // HTTP/1.1 requires it
    if (length > maxBodyBytes) return invalid(413);
    if (data.size() - bodyStart < length) return ParsedRequest{};
    r.body = std::string(data.substr(bodyStart, length));
    p.consumed = bodyStart + length;
    p.state = ParsedRequest::State::Complete;
    return p;
}

}  // namespace reefserver
