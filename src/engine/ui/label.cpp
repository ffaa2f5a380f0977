#include "engine/ui/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/backend/renderer.h"
#include "engine/ui/font_library.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"

namespace engine {

namespace {

// A piece of a line drawn in one font.
struct Run {
    std::string text;
    TTF_Font* font;
};

// The line cut where it moves between the main font and the fallback: a character the main font
// lacks goes to the fallback when that has it.
std::vector<Run> runsOf(TTF_Font* main, TTF_Font* fallback, std::string_view line) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        const char32_t c = utf8At(line, i, n);
        TTF_Font* f = main;
        if (fallback && c != U' ' && !TTF_GlyphIsProvided32(main, c) &&
            TTF_GlyphIsProvided32(fallback, c))
            f = fallback;
        if (c == U' ' && !runs.empty()) f = runs.back().font;
        if (runs.empty() || runs.back().font != f) runs.push_back({{}, f});
        runs.back().text.append(line.substr(i, n));
        i += n;
    }
    return runs;
}

int runWidth(const Run& r) {
    int w = 0, h = 0;
    if (r.text.empty() || TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int textWidth(TTF_Font* main, TTF_Font* fallback, std::string_view s) {
    int w = 0;
    for (const Run& r : runsOf(main, fallback, s)) w += runWidth(r);
    return w;
}

// Copies the run's pixels into the block with its top-left at (x, y), clipped to the block.
void blit(const Run& run, Image& img, int x, int y) {
    SDL_Surface* raw =
        TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) return;
    for (int row = 0; row < s->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= img.height) continue;
        const int x0 = std::max(0, x), x1 = std::min(img.width, x + s->w);
        if (x1 <= x0) continue;
        const auto* src =
            static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch + (x0 - x) * 4;
        auto* dst = &img.rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(img.width) +
                               static_cast<std::size_t>(x0)) *
                              4];
        // Runs may touch: keep the stronger ink where they overlap.
        for (int k = 0; k < (x1 - x0) * 4; k += 4) {
            if (src[k + 3] > dst[k + 3]) std::memcpy(dst + k, src + k, 4);
        }
    }
    SDL_FreeSurface(s);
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

void Label::setMaxLines(int lines) {
    maxLines_ = std::max(0, lines);
    relayout();
}

void Label::relayout() {
    lines_.clear();
    texture_ = nullptr;
    const int px = static_cast<int>(std::lround(size_));
    TTF_Font* font = FontLibrary::get().font(font_, px);
    if (!font) {
        setContentSize({std::max(0.0f, dimensions_.width), std::max(0.0f, dimensions_.height)});
        return;
    }
    TTF_Font* fallback = FontLibrary::get().fallback(px);
    const TextMeasure measure = [&](std::string_view s) { return textWidth(font, fallback, s); };
    const int wrapWidth = static_cast<int>(dimensions_.width);
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text_.find('\n', start);
        const std::string_view paragraph = std::string_view(text_).substr(
            start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth > 0) {
            for (auto& l : wrapParagraph(paragraph, wrapWidth, measure))
                lines_.push_back(std::move(l));
        } else {
            lines_.emplace_back(paragraph);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    limitLines(lines_, static_cast<std::size_t>(maxLines_),
               wrapWidth > 0 ? wrapWidth : std::numeric_limits<int>::max(), measure);

    std::vector<std::vector<Run>> runs;
    bool usesFallback = false;
    for (const auto& l : lines_) {
        runs.push_back(runsOf(font, fallback, l));
        for (const Run& r : runs.back()) usesFallback |= r.font == fallback;
    }
    // Lines with Chinese need the taller of the two fonts' line heights, on one baseline.
    int lineSkip = TTF_FontLineSkip(font), ascent = TTF_FontAscent(font);
    if (usesFallback) {
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(fallback));
        ascent = std::max(ascent, TTF_FontAscent(fallback));
    }
    const bool empty = text_.empty();
    std::vector<int> widths;
    int blockWidth = 0;
    for (const auto& line : runs) {
        int w = 0;
        for (const Run& r : line) w += runWidth(r);
        widths.push_back(w);
        blockWidth = std::max(blockWidth, w);
    }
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
    int y = 0;
    if (vAlign_ == TextVAlignment::Center)
        y = (h - blockHeight) / 2;
    else if (vAlign_ == TextVAlignment::Bottom)
        y = h - blockHeight;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        int x = 0;
        if (hAlign_ == TextHAlignment::Center)
            x = (w - widths[i]) / 2;
        else if (hAlign_ == TextHAlignment::Right)
            x = w - widths[i];
        for (const Run& r : runs[i]) {
            blit(r, img, x, y + ascent - TTF_FontAscent(r.font));
            x += runWidth(r);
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
