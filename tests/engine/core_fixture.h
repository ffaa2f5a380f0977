#pragma once
// A fresh engine per test: a running scene, a 1024 x 768 frame, nothing scheduled.

#include <gtest/gtest.h>

#include "engine/core/director.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director& d = engine::Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::Director::get().reset(); }

    // n frames of dt seconds.
    static void ticks(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::Director::get().tick(dt);
    }
    engine::Ptr<engine::Node> child(engine::Vec2 pos = {}) {
        auto n = engine::Node::create();
        n->setPosition(pos);
        scene->addChild(n);
        return n;
    }

    engine::Ptr<engine::Scene> scene;
};

}  // namespace enginetest
