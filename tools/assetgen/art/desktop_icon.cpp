// The desktop icon: the little golden boss swimming up through a round patch of reef sea.
#include <cmath>

#include "art/art_fish.h"
#include "kit/draw.h"
#include "package/package.h"
#include "kit/sheet.h"

namespace assetgen {
namespace {

// Everything is a fraction of size, so the icon is drawn afresh at each size instead of being
// scaled from one picture.
Image draw_icon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double s = size;
    rounded_rect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    fill_radial(cr, s * 0.5, s * 0.38, s * 0.7,
                {{0, pal::sea_light}, {0.55, pal::sea_mid}, {1, pal::sea_deep}});
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int i = 0; i < 3; ++i) {  // light rays from above
        // The shafts lean left, each less than the one before: the left edge goes from 0.2 to 0.05
        // of the width for i = 0, but only from 0.7 to 0.65 for i = 2.
        cairo_move_to(cr, s * (0.2 + 0.25 * i), 0);
        cairo_line_to(cr, s * (0.32 + 0.25 * i), 0);
        cairo_line_to(cr, s * (0.18 + 0.3 * i), s);
        cairo_line_to(cr, s * (0.05 + 0.3 * i), s);
        cairo_close_path(cr);
        fill_solid(cr, pal::foam.alpha(0.12));
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    stroke_solid(cr, pal::ink, s * 0.03);
    cairo_new_path(cr);

    const Image fish = art::fish_frame(24, 0);
    // The longer side of the fish takes 78% of the icon: a picture 360 long in a 128 icon gets
    // 99.84 / 360, about 0.277.
    const double scale = s * 0.78 / std::max(fish.width(), fish.height());
    cairo_save(cr);
    // The origin moves to the fish's centre before the turn, and the picture is painted half its
    // scaled size back from it, so it tilts 30 degrees clockwise about its own middle.
    cairo_translate(cr, s * 0.5, s * 0.52);
    cairo_rotate(cr, M_PI / 6);
    paint_image(cr, fish, -fish.width() * scale / 2, -fish.height() * scale / 2, scale);
    cairo_restore(cr);
    for (auto [x, y, r] : {std::tuple{0.2, 0.78, 0.05}, {0.28, 0.64, 0.03}, {0.8, 0.3, 0.04}})
        glossy_ball(cr, s * x, s * y, s * r, pal::foam.alpha(0.5), s * 0.008);
    return c.image();
}

}  // namespace

ASSETGEN_STEP(desktop_icon) {
    for (int size : {64, 128, 256}) {
        const std::string path = "desktop/reefshot-" + std::to_string(size) + ".png";
        write_picture(pkg, path, draw_icon(size));
    }
}

}  // namespace assetgen
