// The server's request reader: whatever a client sends, it ends in a request, a wait for more
// bytes, or a refusal, and never reads past what it was given.
#include "fuzz_check.h"
#include "http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kHead = 512, kBody = 256;
    const std::string_view bytes = fuzz::text(data, size);
    const auto p = reefserver::parseRequest(bytes, kHead, kBody);
    using State = reefserver::ParsedRequest::State;
    if (p.state == State::Complete) {
        FUZZ_CHECK(p.consumed > 0 && p.consumed <= size);
        FUZZ_CHECK(p.request.body.size() <= kBody);
        FUZZ_CHECK(!p.request.path.empty() && p.request.path[0] == '/');
        // The request's own bytes read the same without what follows them.
        const auto alone = reefserver::parseRequest(bytes.substr(0, p.consumed), kHead, kBody);
        FUZZ_CHECK(alone.state == State::Complete && alone.consumed == p.consumed && alone.request.body == p.request.body);
    } else if (p.state == State::Invalid) {
        FUZZ_CHECK(p.errorStatus >= 400 && p.errorStatus < 600);
    } else {
        // A wait for more bytes always ends: enough further bytes make a request or a refusal.
        std::string more(bytes);
        more.append(kHead + kBody + 8, 'x');
        FUZZ_CHECK(reefserver::parseRequest(more, kHead, kBody).state != State::Incomplete);
        more = std::string(bytes) + "\r\nX: y\r\n\r\n" + std::string(kBody, 'x');
        FUZZ_CHECK(reefserver::parseRequest(more, kHead, kBody).state != State::Incomplete);
    }
    return 0;
}
