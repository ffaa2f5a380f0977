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

// Line height and baseline of the lines: lines with Chinese need the taller of the two fonts'
// heights, on one baseline.
std::pair<int, int> lineHeight(TTF_Font* main, TTF_Font* fallback,
                               const std::vector<std::string>& lines) {
    int skip = TTF_FontLineSkip(main), ascent = TTF_FontAscent(main);
    for (const auto& l : lines) {
        for (const Run& r : runsOf(main, fallback, l)) {
            if (r.font != fallback) continue;
            return {std::max(skip, TTF_FontLineSkip(fallback)),
                    std::max(ascent, TTF_FontAscent(fallback))};
        }
    }
    return {skip, ascent};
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
    box_ = {};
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

    // The box: the dimensions when given, else the text's extent at the label's size.
    int blockWidth = 0;
    for (const auto& l : lines_) blockWidth = std::max(blockWidth, measure(l));
    const int blockHeight =
        text_.empty() ? 0
                      : lineHeight(font, fallback, lines_).first * static_cast<int>(lines_.size());
    box_ = {
        dimensions_.width > 0 ? std::ceil(dimensions_.width) : static_cast<float>(blockWidth),
        dimensions_.height > 0 ? std::ceil(dimensions_.height) : static_cast<float>(blockHeight)};
    setContentSize({dimensions_.width > 0 ? dimensions_.width : box_.width,
                    dimensions_.height > 0 ? dimensions_.height : box_.height});
    rasterize(1);
}

void Label::rasterize(float scale) {
    texture_ = nullptr;
    rasterScale_ = scale;
    const int px = std::max(1, static_cast<int>(std::lround(size_ * scale)));
    TTF_Font* font = FontLibrary::get().font(font_, px);
    TTF_Font* fallback = FontLibrary::get().fallback(px);
    if (!font || text_.empty() || box_.width <= 0 || box_.height <= 0) return;

    std::vector<std::vector<Run>> runs;
    std::vector<int> widths;
    int widest = 0;
    for (const auto& l : lines_) {
        runs.push_back(runsOf(font, fallback, l));
        int lw = 0;
        for (const Run& r : runs.back()) lw += runWidth(r);
        widths.push_back(lw);
        widest = std::max(widest, lw);
    }
    const auto [lineSkip, ascent] = lineHeight(font, fallback, lines_);
    const int blockHeight = lineSkip * static_cast<int>(lines_.size());
    // Glyphs do not scale evenly: at another size the text may need a few more pixels than the
    // box scaled; it keeps them (drawn past the box's side that the alignment leaves open).
    const int w = std::max(static_cast<int>(std::ceil(box_.width * scale - 0.01f)), widest);
    const int h = std::max(static_cast<int>(std::ceil(box_.height * scale - 0.01f)),
                           dimensions_.height > 0 ? 0 : blockHeight);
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
    if (box_.width <= 0 || box_.height <= 0 || text_.empty()) return;
    // Drawn much smaller or larger than its size (a panel scaled to a short window, a big
    // window), the text is drawn again at the size it shows, in steps, so that it stays sharp.
    const float design = renderer.designSize().width;
    const float shown = std::sqrt(std::abs(world.a * world.d - world.b * world.c)) *
                        (design > 0 ? static_cast<float>(renderer.pixelWidth()) / design : 1);
    if (shown > 0) {
        const float step = std::exp2(std::round(std::log2(shown) * 4) / 4);
        const float wanted = std::clamp(step, 0.25f, 4.0f);
        if (std::abs(wanted - rasterScale_) > 0.01f) rasterize(wanted);
    }
    if (!texture_) return;
    SpriteQuad q;
    const float w = static_cast<float>(texture_->width()) / rasterScale_,
                h = static_cast<float>(texture_->height()) / rasterScale_;
    // Extra width goes past the side the text is aligned away from; extra height goes down.
    const float spareW = w - box_.width, spareH = h - box_.height;
    const float x0 = hAlign_ == TextHAlignment::Right    ? -spareW
                     : hAlign_ == TextHAlignment::Center ? -spareW / 2
                                                         : 0;
    const float y0 = vAlign_ == TextVAlignment::Top      ? -spareH
                     : vAlign_ == TextVAlignment::Center ? -spareH / 2
                                                         : 0;
    q.position[0] = {x0, y0};
    q.position[1] = {x0 + w, y0};
    q.position[2] = {x0 + w, y0 + h};
    q.position[3] = {x0, y0 + h};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {1, 0};
    q.uv[3] = {0, 0};
    drawQuad(renderer, texture_.get(), BlendMode::Normal, nullptr, world, q, displayed);
}

}  // namespace engine
