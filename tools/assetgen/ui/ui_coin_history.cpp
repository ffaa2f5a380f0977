// The coin-history panel's own pictures, on the panels' common sheet: its title ribbon and the
// band behind every second row of its list.
#include <string>

#include "kit/contact_sheet.h"
#include "kit/sheet.h"
#include "ui/ui_widgets.h"

namespace assetgen {
namespace {

using namespace ui;

void add(const std::string& name, const Image& img) {
    shared_sheet("common/common_t2.plist", "common/common_t2.pvr.ccz").add(name, img);
    review("panel", name, img);
}

Image row_band() {
    Canvas c(620, 34);
    cairo_new_path(c);
    rounded_rect(c, 1, 1, 618, 32, 10);
    fill_linear(c, 0, 1, 0, 33, {{0, pal::white.alpha(0.16)}, {1, pal::white.alpha(0.06)}});
    return c.image();
}

}  // namespace

ASSETGEN_STEP(ui_coin_history) {
    add("title_jbjl.png", ribbon_title("COIN HISTORY", 340, 78, pal::orange));
    add("jbjl_row.png", row_band());
}

}  // namespace assetgen
