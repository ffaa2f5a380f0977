#pragma once
// The pieces the screens and panels are built from: glossy buttons with words on them, round
// icon buttons, title ribbons, stamps, badges, icons and the derived pressed/disabled looks.
// Everything draws through the shared style helpers, so the hall, the panels and the fruit
// machine read as one set.

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>

#include "kit/draw.h"

namespace assetgen::ui {

// Pressed look: darker, nudged down and a touch smaller, so a tap visibly sinks the button.
Image pressed(const Image& normal);
// Disabled look: desaturated and faded.
Image greyed(const Image& normal);

// A pill or rounded button with a word on it.
struct ButtonSpec {
    int w = 160, h = 60;
    std::string label;
    Rgba top = pal::lime, bottom = pal::green;
    double text_size = 28;
    Rgba text_fill = pal::white, text_bottom = pal::gold_light;
    double radius = -1;  // -1: fully rounded ends
    // Optional picture drawn on the left of the label (icon box is h*0.7 square).
    std::function<void(cairo_t*, double cx, double cy, double r)> icon;
};
Image button(const ButtonSpec& spec);

// A round glossy button with an icon (side menu, close button).
using IconFn = std::function<void(cairo_t*, double cx, double cy, double r)>;
Image round_button(int d, const Rgba& top, const Rgba& bottom, const IconFn& icon);

// A gold-trimmed ribbon banner with a title word: the panel titles.
Image ribbon_title(std::string_view text, int w = 340, int h = 78, const Rgba& band = pal::red);

// An inked rubber stamp: a rotated rounded box with a word.
Image stamp(std::string_view text, int w, int h, const Rgba& ink, double angle_deg = -12);

// Outlined white-on-ink lettering of a size, for captions on the art.
TextStyle caption(double size, const Rgba& fill = pal::white);

// A word as a picture (outlined cartoon lettering), sized to the box.
Image word(std::string_view text, int w, int h, const TextStyle& st);

// Icons, drawn centred on (cx, cy) within radius r.
void icon_coin(cairo_t* cr, double cx, double cy, double r, double turn = 0);  // turn 0..1 spins
void icon_coin_pile(cairo_t* cr, double cx, double cy, double r, int coins, std::uint64_t seed);
void icon_diamond(cairo_t* cr, double cx, double cy, double r);
void icon_diamond_pile(cairo_t* cr, double cx, double cy, double r, int gems, std::uint64_t seed);
void icon_lock(cairo_t* cr, double cx, double cy, double r, const Rgba& body = pal::gold);
void icon_gear(cairo_t* cr, double cx, double cy, double r);
void icon_speaker(cairo_t* cr, double cx, double cy, double r, bool on);
void icon_info(cairo_t* cr, double cx, double cy, double r);
void icon_megaphone(cairo_t* cr, double cx, double cy, double r);
void icon_door(cairo_t* cr, double cx, double cy, double r);
void icon_ticket(cairo_t* cr, double cx, double cy, double r);
void icon_cross(cairo_t* cr, double cx, double cy, double r);
void icon_check(cairo_t* cr, double cx, double cy, double r, const Rgba& c = pal::white);
void icon_chest(cairo_t* cr, double cx, double cy, double r, const Rgba& wood, const Rgba& trim,
                bool open);
void icon_star(cairo_t* cr, double cx, double cy, double r, const Rgba& c = pal::gold);
void icon_crown(cairo_t* cr, double cx, double cy, double r);
void icon_cannon(cairo_t* cr, double cx, double cy, double r, const Rgba& body);
void icon_skull_boss(cairo_t* cr, double cx, double cy, double r);
void icon_snowflake(cairo_t* cr, double cx, double cy, double r);
void icon_missile(cairo_t* cr, double cx, double cy, double r);
void icon_fireball(cairo_t* cr, double cx, double cy, double r);
void icon_bomb(cairo_t* cr, double cx, double cy, double r);
void icon_bag(cairo_t* cr, double cx, double cy, double r);
void icon_shell(cairo_t* cr, double cx, double cy, double r);

// A side-view cartoon fish facing right; `phase` 0..1 swings the tail and fins.
struct FishLook {
    Rgba body_top, body_bottom, fin, stripe;
    int stripes = 0;
    double length = 1.0, depth = 0.5;  // body proportions (length units of `size`)
};
void side_fish(cairo_t* cr, double cx, double cy, double size, const FishLook& look, double phase);

// The wooden frame of the panels and the notice board: an open ring of planks.
void wood_frame(cairo_t* cr, double x, double y, double w, double h, double r, double thick);

}  // namespace assetgen::ui
