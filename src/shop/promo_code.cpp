/*
 * Keeps one string for the whole process, created from kDefault on first use; get() returns a
 * reference to it, so a later set() shows through.
 */
#include "shop/promo_code.h"

namespace reef {
namespace {

std::string& current() {
    static std::string code(PromoCode::kDefault);
    return code;
}

}  // namespace

const std::string& PromoCode::get() { return current(); }

void PromoCode::set(std::string_view code) { current() = std::string(code); }

}  // namespace reef
