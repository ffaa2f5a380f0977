// One frame of 1,000 rotated, tinted sprites from one atlas into the 1024x768 software target:
// through our renderer (scene walk, batched triangles, our rasteriser), and, in the same run, a
// plain loop of per-sprite SDL_RenderCopyEx of the same sprites by SDL's software renderer on the
// same picture. Ours must not be slower, and must stay under 8 ms. For reference, the scene walk
// through SdlRenderer on SDL's software renderer (the window's code path) is measured too.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/backend/sdl_renderer.h"
#include "engine/backend/software_target.h"
#include "engine/core/scene.h"
#include "engine/res/sprite_frame.h"
#include "engine/res/texture.h"
#include "engine/ui/sprite.h"

namespace {

using namespace engine;

constexpr int kSprites = 1000;
constexpr int kCell = 48;    // atlas cell and sprite size in pixels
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

void sceneFrames(benchmark::State& state, SoftwareTarget::Rasterizer rasterizer) {
    auto target = SoftwareTarget::create(1024, 768, rasterizer);
    auto& r = target->renderer();
    r.setDesignSize({1024, 768});
    auto atlas = makeAtlas();
    auto scene = Scene::create();
    for (const Placed& p : placements()) {
        auto s = Sprite::createWithSpriteFrame(
            make<SpriteFrame>(atlas, cellRect(p.cell), false, Vec2(), Size(kCell, kCell)));
        s->setPosition(p.x, p.y);
        s->setRotation(p.degrees);
        s->setColor(p.tint);
        scene->addChild(s);
    }
    for (auto _ : state) {
        r.beginFrame({0, 0, 0, 255});
        scene->visit(r, Affine::identity(), DrawColor{});
        r.endFrame();
        benchmark::DoNotOptimize(target->pixel(512, 384));
    }
    state.counters["batches"] = r.batchCount();
    state.counters["triangles"] = r.triangleCount();
}

void BM_OurRenderer(benchmark::State& state) {
    sceneFrames(state, SoftwareTarget::Rasterizer::Own);
}
void BM_OurRendererOnSdlSoftware(benchmark::State& state) {
    sceneFrames(state, SoftwareTarget::Rasterizer::Sdl);
}

void BM_PlainRenderCopyEx(benchmark::State& state) {
    auto target = SoftwareTarget::create(1024, 768, SoftwareTarget::Rasterizer::Sdl);
    auto atlas = makeAtlas();
    SDL_Renderer* sdl = target->sdlRenderer()->sdl();
    SDL_Texture* tex = target->sdlRenderer()->textureFor(*atlas);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const auto placed = placements();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Placed& p : placed) {
            const Rect c = cellRect(p.cell);
            const SDL_Rect src{static_cast<int>(c.origin.x), static_cast<int>(c.origin.y), kCell,
                               kCell};
            const SDL_FRect dst{p.x - kCell / 2.0f, 768 - p.y - kCell / 2.0f, kCell, kCell};
            SDL_SetTextureColorMod(tex, p.tint.r, p.tint.g, p.tint.b);
            SDL_RenderCopyExF(sdl, tex, &src, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(sdl);
        benchmark::DoNotOptimize(target->pixel(512, 384));
    }
}

BENCHMARK(BM_OurRenderer)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainRenderCopyEx)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OurRendererOnSdlSoftware)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
