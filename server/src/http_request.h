#pragma once
// One HTTP/1.x request read from the bytes a client has sent so far. The server reads requests
// itself so that it can hold every connection to a deadline; this parser never reads past the
// data it is given and refuses what the game never sends (chunked bodies, conflicting lengths).

#include <cstddef>
#include <string>
#include <string_view>

namespace reefserver {

struct HttpRequest {
    std::string method;
    std::string path;  // the target without its query
    std::string body;
    std::string remoteAddr;
    bool keepAlive = true;
};

struct ParsedRequest {
    enum class State { Incomplete, Complete, Invalid } state = State::Incomplete;
    int errorStatus = 0;  // the answer for an invalid request (400, 411, 413, 431, 505)
    std::size_t consumed = 0;  // bytes of a complete request, head and body
    HttpRequest request;
};

ParsedRequest parseRequest(std::string_view data, std::size_t maxHeadBytes, std::size_t maxBodyBytes);

}  // namespace reefserver
