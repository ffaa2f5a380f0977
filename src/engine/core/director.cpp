#include "engine/core/director.h"

#include <algorithm>
#include <cmath>

namespace engine {

Director& Director::get() {
    static Director director;
    return director;
}

Director::Director() = default;

void Director::runWithScene(Ptr<Scene> scene) {
    if (running_ || !scene) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->onEnter();
}

// A later call before the next frame overwrites the earlier scene, which then never enters; null
// leaves the pending one in place.
void Director::replaceScene(Ptr<Scene> scene) {
    if (scene) next_ = std::move(scene);
}

void Director::applyPendingScene() {
    if (!next_) return;
    Ptr<Scene> old = std::move(running_);
    // Set before the old scene exits, so its onExit() already sees the new one through
    // runningScene().
    running_ = std::move(next_);
    // Fingers on the old scene are not carried over.
    touches_.cancelAll();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    running_->onEnter();
}

// Frame size, visible size, pointer and renderer survive a reset.
void Director::reset() {
    next_ = nullptr;
    if (running_) {
        Ptr<Scene> old = std::move(running_);
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    events_.removeAll();
    touches_.removeAll();
    keys_.removeAll();
    input_.clear();
    pumps_.clear();
    {
        std::lock_guard lock(postedMutex_);
        posted_.clear();
    }
    frames_ = 0;
    realTime_ = false;
    gameTime_ = 0;
    dt_ = 0;
    paused_ = false;
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    const Size from = visible_;
    frame_ = {width, height};
    // Beyond the widest and the tallest shape the layout is made for, the window pads.
    visible_ = {kDesignWidth,
                std::clamp(kDesignWidth * height / width, kLowestHeight, kHighestHeight)};
    if (visible_ == from) return;
    // The shown screen, and one built for the old shape that is about to be shown, lay
    // themselves out again where they are.
    if (running_) running_->followVisibleSize(from, visible_);
    if (next_) next_->followVisibleSize(from, visible_);
}

Vec2 Director::windowToDesign(float px, float py) const {
    const float wide = frame_.width / kDesignWidth, tall = frame_.height / visible_.height;
    if (std::fabs(wide - tall) <= 0.01f * std::max(wide, tall))
        return {px / wide, (frame_.height - py) / wide};
    // Padded (as the renderer places it): centred at the smaller scale.
    const float s = std::min(wide, tall);
    const float x0 = (frame_.width - kDesignWidth * s) / 2;
    const float y0 = (frame_.height - visible_.height * s) / 2;
    return {(px - x0) / s, (frame_.height - y0 - py) / s};
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 design) {
    InputEvent e;
    e.phase = phase;
    e.id = id;
    e.location = design;
    input_.push_back(e);
    pointer_ = design;
}

void Director::queueKey(int code, bool pressed) {
    InputEvent e;
    e.isKey = true;
    e.id = code;
    e.pressed = pressed;
    input_.push_back(e);
}

void Director::post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Director::numberSceneGraph() {
    int next = 0;
    if (running_) running_->numberInDrawOrder(next);
}

void Director::dispatchInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    for (const InputEvent& e : events) {
        if (e.isKey) {
            if (e.pressed) {
                keys_.pressed(e.id);
            } else {
                keys_.released(e.id);
            }
            continue;
        }
        switch (e.phase) {
            case TouchPhase::Began:
                touches_.began(e.id, e.location);
                break;
            case TouchPhase::Moved:
                touches_.moved(e.id, e.location);
                break;
            case TouchPhase::Ended:
                touches_.ended(e.id, e.location);
                break;
            case TouchPhase::Cancelled:
                touches_.cancelled(e.id, e.location);
                break;
        }
    }
}

void Director::runPosted() {
    std::vector<std::function<void()>> work;
    {
        // Held just for the swap: work that calls post() would otherwise lock the same mutex
        // twice.
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& fn : work)
        if (fn) fn();
    // Index loop: a pump may add another.
    for (std::size_t i = 0; i < pumps_.size(); ++i) {
        // Copied, since a pump that adds another may make the vector reallocate while this one
        // runs.
        auto fn = pumps_[i];
        fn();
    }
}

void Director::addFramePump(std::function<void()> fn) {
    if (fn) pumps_.push_back(std::move(fn));
}

void Director::tick(float dt) {
    applyPendingScene();
    dt_ = paused_ ? 0 : dt;
    if (!paused_) gameTime_ += dt;
    dispatchInput();
    // Read again after input: a handler that pauses the game stops timers and actions in this same
    // frame.
    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt);
    }
    runPosted();
    if (renderer_ && running_) running_->visit(*renderer_, Affine::identity(), DrawColor{});
    ++frames_;
}

}  // namespace engine
