// A backup form from a client: a figure the console reads is either absent or within what the
// game can hold, and in a form the route accepts every holding it carries is readable.
#include "backup_form.h"

#include <climits>

#include "fuzz_check.h"
#include "routes.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string body(fuzz::text(data, size));
    const bool accepted = reefserver::backupProblem(body).empty();
    std::string text;
    for (const char* field :
         {"gamemoney", "gamezuanshi", "leijichongzhi", "viplevel", "unlockRoomNum", "isvip"}) {
        const auto v = reefserver::backupHolding(body, field);
        FUZZ_CHECK(!v || (*v >= 0 && *v <= INT_MAX));
        if (accepted) FUZZ_CHECK(v.has_value() == reefserver::formField(body, field, &text));
    }
    return 0;
}
