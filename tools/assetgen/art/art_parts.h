#pragma once
// Body parts that fish and bosses share: spikes, arms, lures, barbels, crowns, turtle limbs.

#include "art/art_creature.h"

namespace assetgen::art {

// Spikes all round (puffers).
Hook spikes(int n, double len, const Rgba& c);
// Squid arms trailing behind, and the triangular fins at the mantle's tip.
Hook squid_arms(const Rgba& c);
// A glowing lure on a stalk over the head.
Hook lure(const Rgba& glow_c);
// Long barbels (arowana, dragon king).
Hook barbels(const Rgba& c, double len);
// A crown over the head: the little boss and the room fish.
Hook crown(const Rgba& gem);
// Turtle: a domed shell with plates over the body, head and flippers painted separately.
Hook turtle_under(const Rgba& skin);
Hook shell_plates(const Rgba& c);
Hook both(Hook a, Hook b);

// A tapering arm from `base`, heading `dir` (radians from straight down, positive to +x), that
// curls by `curl` over its length and waves with the phase. Suckers dot its inner side.
void tentacle(cairo_t* cr, Pt base, double dir, double len, double w0, double curl, double phase,
              const Rgba& fill, double line, bool suckers);
// A crab or lobster claw on a two-part arm; `open` 0..1 spreads the pincers.
void claw(cairo_t* cr, Pt shoulder, double dir, double len, double size, double open,
          const Rgba& shell, double line);
// A soft glow behind a creature.
Hook aura(const Rgba& c, double radius_scale);

}  // namespace assetgen::art
