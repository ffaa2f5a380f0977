// One frame of 1,000 rotated, tinted 64 px sprites from one atlas into a 1024x768 picture, all in
// one run:
//   - through our renderer (scene walk, batched triangles, our rasteriser), on one thread and on
//     the renderer's workers;
//   - a plain loop of per-sprite SDL_RenderCopyEx of the same sprites by SDL's software renderer,
//     with picture and atlas in ARGB8888, the format SDL blits fastest;
//   - both on one thread, frame by frame in turn, so the ratio comes from the same moments;
//   - for reference, the scene walk through SdlRenderer on SDL's software renderer (what the
//     window drew through before it used our rasteriser).
// Targets: threaded under 8 ms; on one thread at most half the plain SDL loop.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/backend/soft_renderer.h"
#include "engine/backend/software_target.h"
#include "engine/core/scene.h"
#include "engine/res/sprite_frame.h"
#include "engine/res/texture.h"
#include "engine/ui/sprite.h"

namespace {

using namespace engine;

constexpr int kSprites = 1000;
constexpr int kCell = 64;    // atlas cell and sprite size in pixels (the middle fish)
constexpr int kColumns = 8;  // the atlas is 8 x 8 cells

// An atlas of 64 round creatures with soft edges, each its own colour.
Ptr<Texture> makeAtlas() {
    const int side = kCell * kColumns;
    Image img{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int cell = (y / kCell) * kColumns + x / kCell;
            const float dx = static_cast<float>(x % kCell) - kCell / 2.0f + 0.5f;
            const float dy = static_cast<float>(y % kCell) - kCell / 2.0f + 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kCell / 2.0f);
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = static_cast<std::uint8_t>(60 + cell * 3);
            p[1] = static_cast<std::uint8_t>(255 - cell * 2);
            p[2] = static_cast<std::uint8_t>(120 + (x % 7) * 10);
            p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : d > 0.85f ? (1 - d) / 0.15f * 255 : 255);
        }
    }
    return make<Texture>("bench/atlas.png", std::move(img));
}

struct Placed {
    int cell;
    float x, y, degrees;
    Color3B tint;
};

std::vector<Placed> placements() {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768), a(0, 360);
    std::uniform_int_distribution<int> cell(0, kColumns * kColumns - 1), c(80, 255);
    std::vector<Placed> out;
    for (int i = 0; i < kSprites; ++i) {
        out.push_back({cell(rng),
                       x(rng),
                       y(rng),
                       a(rng),
                       {static_cast<std::uint8_t>(c(rng)), static_cast<std::uint8_t>(c(rng)),
                        static_cast<std::uint8_t>(c(rng))}});
    }
    return out;
}

Rect cellRect(int cell) {
    return Rect(static_cast<float>(cell % kColumns * kCell),
                static_cast<float>(cell / kColumns * kCell), kCell, kCell);
}

// A scene of the placed sprites.
Ptr<Scene> spriteScene(const Ptr<Texture>& atlas) {
    auto scene = Scene::create();
    for (const Placed& p : placements()) {
        auto s = Sprite::createWithSpriteFrame(
            make<SpriteFrame>(atlas, cellRect(p.cell), false, Vec2(), Size(kCell, kCell)));
        s->setPosition(p.x, p.y);
        s->setRotation(p.degrees);
        s->setColor(p.tint);
        scene->addChild(s);
    }
    return scene;
}

void drawScene(Renderer& r, Scene& scene) {
    r.beginFrame({0, 0, 0, 255});
    scene.visit(r, Affine::identity(), DrawColor{});
    r.endFrame();
}

// The plain SDL loop on an ARGB8888 picture with an ARGB8888 atlas.
struct PlainSdl {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* atlas = nullptr;
    std::vector<Placed> placed = placements();

    PlainSdl() {
        const Image& img = makeAtlas()->image();
        atlas = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  img.width, img.height);
        std::vector<std::uint32_t> argb(img.rgba.size() / 4);
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const std::uint8_t* p = &img.rgba[i * 4];
            argb[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                      std::uint32_t{p[1]} << 8 | p[2];
        }
        SDL_UpdateTexture(atlas, nullptr, argb.data(), img.width * 4);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas, SDL_ScaleModeNearest);
    }
    ~PlainSdl() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void frame() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Placed& p : placed) {
            const Rect c = cellRect(p.cell);
            const SDL_Rect src{static_cast<int>(c.origin.x), static_cast<int>(c.origin.y), kCell,
                               kCell};
            const SDL_FRect dst{p.x - kCell / 2.0f, 768 - p.y - kCell / 2.0f, kCell, kCell};
            SDL_SetTextureColorMod(atlas, p.tint.r, p.tint.g, p.tint.b);
            SDL_RenderCopyExF(sdl, atlas, &src, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(sdl);
        benchmark::DoNotOptimize(static_cast<std::uint8_t*>(surface->pixels)[384 * 4096 + 2048]);
    }
};

// Our rasteriser on `threads` threads (range 0; 0: the renderer's own choice).
void BM_OurRenderer(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(1024 * 768 * 4);
    SoftRenderer r(pixels.data(), 1024, 768, 1024 * 4,
                   {static_cast<int>(state.range(0)), SoftRenderer::ByteOrder::Bgra});
    r.setDesignSize({1024, 768});
    auto atlas = makeAtlas();
    auto scene = spriteScene(atlas);
    for (auto _ : state) {
        drawScene(r, *scene);
        benchmark::DoNotOptimize(pixels[384 * 4096 + 2048]);
    }
    state.counters["threads"] = r.threads();
    state.counters["batches"] = r.batchCount();
    state.counters["triangles"] = r.triangleCount();
}

void BM_PlainSdlLoop(benchmark::State& state) {
    PlainSdl plain;
    for (auto _ : state) plain.frame();
}

// One thread each, frame for frame: ours, then SDL's. Counters: both means and ours / SDL's.
void BM_OneThreadVsPlainSdl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::uint8_t> pixels(1024 * 768 * 4);
    SoftRenderer r(pixels.data(), 1024, 768, 1024 * 4, {1, SoftRenderer::ByteOrder::Bgra});
    r.setDesignSize({1024, 768});
    auto atlas = makeAtlas();
    auto scene = spriteScene(atlas);
    PlainSdl plain;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        drawScene(r, *scene);
        benchmark::DoNotOptimize(pixels[384 * 4096 + 2048]);
        const auto t1 = Clock::now();
        plain.frame();
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["sdl_ms"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_OurRendererOnSdlSoftware(benchmark::State& state) {
    auto target = SoftwareTarget::create(1024, 768, SoftwareTarget::Rasterizer::Sdl);
    auto& r = target->renderer();
    r.setDesignSize({1024, 768});
    auto atlas = makeAtlas();
    auto scene = spriteScene(atlas);
    for (auto _ : state) {
        drawScene(r, *scene);
        benchmark::DoNotOptimize(target->pixel(512, 384));
    }
}

BENCHMARK(BM_OurRenderer)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSdlLoop)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OneThreadVsPlainSdl)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OurRendererOnSdlSoftware)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
