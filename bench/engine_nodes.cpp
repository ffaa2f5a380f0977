// One frame of 2,000 nodes, each running an action: logic only, and with the null renderer walking
// the tree.
#include <benchmark/benchmark.h>

#include "engine/backend/null_renderer.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"

namespace {

using namespace engine;

void populate(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        auto n = Node::create();
        n->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        n->setContentSize({32, 32});
        n->setAnchorPoint({0.5f, 0.5f});
        scene.addChild(n, i % 7);
        // A mix of the composed and plain actions the game runs on fish and coins.
        if (i % 2 == 0) {
            n->runAction(repeatForever(
                sequence({moveBy(0.5f, {10, 5}), rotateBy(0.25f, 30), moveBy(0.5f, {-10, -5})})));
        } else {
            n->runAction(repeatForever(spawn({scaleBy(1, 1.01f), fadeTo(1, 128)})));
        }
    }
}

void frames(benchmark::State& state, Renderer* renderer) {
    Director& d = Director::get();
    d.reset();
    d.setFrameSize(1024, 768);
    auto scene = Scene::create();
    d.runWithScene(scene);
    populate(*scene, static_cast<int>(state.range(0)));
    d.setRenderer(renderer);
    d.tick(1.0f / 60);
    for (auto _ : state) d.tick(1.0f / 60);
    d.setRenderer(nullptr);
    d.reset();
}

void BM_FrameOfNodesWithActions(benchmark::State& state) { frames(state, nullptr); }

void BM_FrameOfNodesWithActionsNullRenderer(benchmark::State& state) {
    NullRenderer renderer;
    frames(state, &renderer);
}

BENCHMARK(BM_FrameOfNodesWithActions)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameOfNodesWithActionsNullRenderer)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
