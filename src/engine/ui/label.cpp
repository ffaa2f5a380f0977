/*
 * Turns a string into one white RGBA picture with SDL_ttf and draws it as a textured quad. Setters
 * store a property and call relayout(), which splits the text at newlines, wraps each paragraph
 * when a width is set, sizes the node and composes the lines into a new texture. draw() only reads
 * that texture, so the lines, the content size and the picture change together inside relayout().
 * Without a font or with empty text there is no texture and draw() does nothing.
 */
#include "engine/ui/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/renderer.h"
#include "engine/ui/font_library.h"
#include "engine/ui/sprite.h"

namespace engine {

namespace {

// Pixel width of s in this font; empty text and a failed measurement both give 0, which wrap()
// takes as fitting.
int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length of the UTF-8 sequence that starts with byte c.
std::size_t utf8Length(unsigned char c) {
    // Judged by the lead byte alone: 0xE2 gives 3. A stray continuation byte counts as 1, so
    // wrap() still moves on.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Greedy wrap of one paragraph at spaces; a word wider than the line breaks between characters.
void wrap(TTF_Font* font, const std::string& paragraph, int width, std::vector<std::string>& out) {
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t end = paragraph.find(' ', i);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(i, end - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= width) {
            line = candidate;
        } else {
            // Say each character is 10 wide and width is 50: for "ab cdefghi", "ab" is pushed, the
            // second word fills "cdefg", and "hi" stays in line, where a following word may still
            // join it.
            if (!line.empty()) out.push_back(line);
            line.clear();
            for (std::size_t k = 0; k < word.size();) {
                const std::size_t n =
                    std::min(utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
                const std::string next = line + word.substr(k, n);
                // A single character wider than the width is still placed on an empty line, so no
                // empty line is pushed here.
                if (!line.empty() && textWidth(font, next) > width) {
                    out.push_back(line);
                    line = word.substr(k, n);
                } else {
                    line = next;
                }
                k += n;
            }
        }
        i = end + 1;
    }
    // Pushed even when empty, so a blank paragraph keeps its line height.
    out.push_back(line);
}

}  // namespace

Ptr<Label> Label::create(std::string_view text, std::string_view font, float size, Size dimensions,
                         TextHAlignment h, TextVAlignment v) {
    return make<Label>(text, font, size, dimensions, h, v);
}

Label::Label(std::string_view text, std::string_view font, float size, Size dimensions,
             TextHAlignment h, TextVAlignment v)
    : text_(text), font_(font), size_(size), dimensions_(dimensions), hAlign_(h), vAlign_(v) {
    setAnchorPoint({0.5f, 0.5f});
    relayout();
}

void Label::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    size_ = size;
    relayout();
}

void Label::setFontName(std::string_view font) {
    font_ = font;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = {width, height};
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    relayout();
}

void Label::relayout() {
    lines_.clear();
    texture_ = nullptr;
    TTF_Font* font = FontLibrary::get().font(font_, static_cast<int>(std::lround(size_)));
    if (!font) {
        setContentSize({std::max(0.0f, dimensions_.width), std::max(0.0f, dimensions_.height)});
        return;
    }
    // The fraction is dropped for wrapping but rounded up for the picture below: 100.5 wraps at
    // 100 and gives a picture 101 wide with content size 100.5.
    const int wrapWidth = static_cast<int>(dimensions_.width);
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text_.find('\n', start);
        const std::string paragraph =
            text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth > 0)
            wrap(font, paragraph, wrapWidth, lines_);
        else
            lines_.push_back(paragraph);
        // A trailing newline still yields a last, empty line: "a\n" lays out as two lines.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const bool empty = text_.empty();
    const int lineSkip = TTF_FontLineSkip(font);
    int blockWidth = 0;
    for (const auto& l : lines_) blockWidth = std::max(blockWidth, textWidth(font, l));
    const int blockHeight = empty ? 0 : lineSkip * static_cast<int>(lines_.size());
    const int w =
        dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width)) : blockWidth;
    const int h =
        dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height)) : blockHeight;
    setContentSize({dimensions_.width > 0 ? dimensions_.width : static_cast<float>(w),
                    dimensions_.height > 0 ? dimensions_.height : static_cast<float>(h)});
    if (empty || w <= 0 || h <= 0) return;

    Image img{w, h,
              std::vector<std::uint8_t>(
                  static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0)};
    // y goes negative when the block is taller than the box: h 40 and blockHeight 60, centred,
    // start at -10, and the row test below drops what sticks out.
    int y = 0;
    if (vAlign_ == TextVAlignment::Center)
        y = (h - blockHeight) / 2;
    else if (vAlign_ == TextVAlignment::Bottom)
        y = h - blockHeight;
    for (const auto& line : lines_) {
        if (!line.empty()) {
            SDL_Surface* raw =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            // RGBA32 is R, G, B, A in memory on either endianness, matching the four bytes per
            // pixel of img. The conversion yields a new surface, so both are freed.
            SDL_Surface* s =
                raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (raw) SDL_FreeSurface(raw);
            if (s) {
                int x = 0;
                if (hAlign_ == TextHAlignment::Center)
                    x = (w - s->w) / 2;
                else if (hAlign_ == TextHAlignment::Right)
                    x = w - s->w;
                for (int row = 0; row < s->h; ++row) {
                    const int ty = y + row;
                    if (ty < 0 || ty >= h) continue;
                    const int x0 = std::max(0, x), x1 = std::min(w, x + s->w);
                    if (x1 <= x0) continue;
                    const auto* src =
                        static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch + (x0 - x) * 4;
                    std::memcpy(&img.rgba[(static_cast<std::size_t>(ty) * w + x0) * 4], src,
                                static_cast<std::size_t>(x1 - x0) * 4);
                }
                SDL_FreeSurface(s);
            }
        }
        y += lineSkip;
    }
    texture_ = make<Texture>("label:" + text_, std::move(img));
}

void Label::draw(Renderer& renderer, const Affine& world, DrawColor displayed) {
    if (!texture_) return;
    SpriteQuad q;
    const float w = static_cast<float>(texture_->width()),
                h = static_cast<float>(texture_->height());
    // Corners run anticlockwise from the bottom left with y up; v is 1 at the bottom because the
    // image's first row is the top of the text.
    q.position[0] = {0, 0};
    q.position[1] = {w, 0};
    q.position[2] = {w, h};
    q.position[3] = {0, h};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {1, 0};
    q.uv[3] = {0, 0};
    drawQuad(renderer, texture_.get(), BlendMode::Normal, nullptr, world, q, displayed);
}

}  // namespace engine
