#pragma once
// The creature painter shared by the fish and the bosses: a body seen from above, nose up, that
// bends as it swims, with fins, tail, pattern and eyes. Species add their own parts through the
// `under` and `over` hooks, which get the same bent geometry.

#include <functional>
#include <vector>

#include "art/creatures.h"
#include "kit/draw.h"

namespace assetgen::art {

struct Pt {
    double x, y;
};

// The bent body of one frame, in cairo space with the origin at the picture's middle (y down).
class Geo {
  public:
    Geo(const Body& body, double phase, double bend);
    double top() const { return top_; }        // y of the nose
    double bottom() const { return bottom_; }  // y of the tail end
    double length() const { return bottom_ - top_; }
    double y(double t) const { return top_ + t * length(); }
    double spine(double t) const;     // x of the spine at t
    double half(double t) const;      // half width at t
    double angle(double t) const;     // spine direction at t, radians from straight down
    Pt at(double t, double u) const;  // u = -1 left edge, 0 spine, 1 right edge
    double rx() const { return body_.rx; }
    double phase() const { return phase_; }
    // Outline path of the body, or of the slice t0..t1 of it.
    void path(cairo_t* cr, double t0 = 0, double t1 = 1) const;

  private:
    Body body_;
    double phase_, bend_, top_, bottom_;
};

enum class Tail { None, Fork, Round, Lunate, Fan, Flukes, Spike };

struct Band {
    double t0, t1;
    Rgba colour;
    bool edged = true;  // dark edge lines
};

struct Look {
    Rgba body, edge, centre;  // across the back: edge colour at the sides, centre along the spine
    Rgba fin, fin_tip;
    Tail tail = Tail::Fork;
    double tail_len = 1.0;                               // fraction of the room below the body
    double tail_w = 1.0;                                 // half span, fraction of rx
    double pect_t = 0.3, pect_len = 0.9, pect_w = 0.35;  // pectoral fins (length 0: none)
    double pelvic_t = 0, pelvic_len = 0;                 // second pair further back
    bool dorsal = true;                                  // ridge fin along the spine
    std::vector<Band> bands;
    int spots = 0;
    Rgba spot;
    double spot_size = 0.2;
    bool scales = false;
    double eye_t = 0.14, eye_size = 0.3;
    Rgba iris = pal::black;
    double bend = 0.3;
    double pulse = 0;  // the body's width swells and shrinks by this fraction (wings, bells)
    double line = 0;   // outline width; 0: chosen from the size
};

using Hook = std::function<void(cairo_t*, const Geo&)>;

// Paints a whole creature in a w x h picture for the animation phase (radians).
Image paint_creature(int w, int h, const Body& body, const Look& look, double phase,
                     const Hook& under = {}, const Hook& over = {});

// Parts the species hooks use.
void fin_blade(cairo_t* cr, Pt base, double angle, double len, double width, const Rgba& fill,
               const Rgba& tip, double line);
void eye(cairo_t* cr, Pt c, double r, const Rgba& iris, double line);
void fill_shape(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1,
                double line);
double line_for(double rx);

}  // namespace assetgen::art
