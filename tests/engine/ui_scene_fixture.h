#pragma once
// A running scene and a 1024x768 software target to draw it into: the UI tests look at pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/software_target.h"
#include "engine/core/director.h"
#include "engine/res/files.h"
#include "engine/res/image.h"
#include "engine/res/texture_cache.h"

namespace engine {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// A picture filled by `colour(x, y)` (y down from the top row).
template <class F>
Image paint(int w, int h, F colour) {
    Image img{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = colour(x, y);
            img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return img;
}

// 64x64 in four 32x32 quadrants: red, green on top; blue, white below.
inline Image quadrantImage() {
    return paint(64, 64, [](int x, int y) {
        return y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
    });
}

class UiSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* pkg = std::getenv("REEFSHOT_PACKAGE")) Files::get().setPackageDir(pkg);
        Director& d = Director::get();
        d.reset();
        d.setFrameSize(1024, 768);
        target = SoftwareTarget::create(1024, 768);
        ASSERT_TRUE(target);
        target->renderer().setDesignSize(d.visibleSize());
        scene = Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        Director::get().reset();
        TextureCache::get().clear();
    }
    void render(Color4B clear = kBlack) {
        auto& r = target->renderer();
        r.beginFrame(clear);
        scene->visit(r, Affine::identity(), DrawColor{});
        r.endFrame();
    }
    // Design point -> pixel.
    Color4B at(float x, float y) const {
        return target->pixel(static_cast<int>(x), static_cast<int>(768 - y));
    }
    void tick(float dt) { Director::get().tick(dt); }

    std::unique_ptr<SoftwareTarget> target;
    Ptr<Scene> scene;
};

}  // namespace engine
