#pragma once
// Sprite sheets, single pictures and picture-digit fonts: how drawn images reach the package.

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "kit/draw.h"
#include "package/package.h"

namespace assetgen {

// Named frames packed into one texture, written as a property list beside it. The texture is
// scrambled when its name ends in ".zeq"; a ".pvr.ccz" name holds plain PNG bytes. Frames may be
// added from several threads; packing sorts them, so the output never depends on arrival order.
class Sheet {
  public:
    // plist and texture are package paths, e.g. "scene/scene1.plist", "scene/scene1.zeq".
    Sheet(std::string plist, std::string texture);

    // Throws GenerationError for a name already in this sheet.
    void add(const std::string& frame, Image img);
    bool has(const std::string& frame) const;
    // Adds every frame of `other` that this sheet does not have.
    void take_missing(const Sheet& other);
    // Packs, writes texture and plist, and notes every frame (kind "frame", where = the plist)
    // the sheet (kind "sheet") and its texture (kind "picture"). Throws when the texture would
    // exceed 4096 on a side.
    void write(Package& pkg) const;

    const std::string& plist() const { return plist_; }
    const std::string& texture() const { return texture_; }

  private:
    std::string plist_, texture_;
    mutable std::mutex mutex_;
    std::map<std::string, Image> frames_;
};

// Sheets that several steps add to. The first call for a plist fixes its texture; a different
// texture for the same plist throws. A step running in Chinese adds to the sheet's "zh/" copy. main
// writes them all after every step has run.
Sheet& shared_sheet(const std::string& plist, const std::string& texture);
void write_shared_sheets(Package& pkg, unsigned threads);

// Encoded bytes for a package path: scrambled for ".zeq", PNG otherwise.
std::string encode_for(const std::string& path, const Image& img);

// A single picture file (".png", ".jpg"-less; ".zeq" scrambled), noted as kind "picture".
void write_picture(Package& pkg, const std::string& path, const Image& img);

// A picture-digit font: glyphs in one row, each glyph_w x glyph_h. The glyph of character c sits
// at index c - '0' (the usual character-map rule), so the strip runs from '0' to the highest
// character of `extra` (e.g. ":" or "=>"). A slot between '9' and an extra character that is not
// itself in `extra` repeats the next extra character, so a reader that puts the extras right
// after '9' finds them too. Drawn by `glyph`; noted as kind "font". Returns the strip.
using GlyphFn = std::function<void(cairo_t*, char, double w, double h)>;
Image write_digit_font(Package& pkg, const std::string& path, int glyph_w, int glyph_h,
                       const std::string& extra, const GlyphFn& glyph);
// The usual glyph look: bold DejaVu digits with an outline and a two-colour fill, fitted to the
// cell.
GlyphFn text_glyphs(TextStyle st);

}  // namespace assetgen
