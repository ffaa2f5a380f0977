/*
 * Keeps a single string for the whole process; a reference from get shows later set calls.
 */
#include "rewards/review_link.h"

namespace reef {

namespace {

std::string& link() {
    static std::string value;
    return value;
}

}  // namespace

const std::string& ReviewLink::get() { return link(); }

void ReviewLink::set(std::string_view value) { link() = value; }

}  // namespace reef
