#pragma once
// The frame loop and the engine-wide services of the game thread.
//
// One tick(dt) is one frame, in this order: a pending scene replacement takes effect; queued touch
// and key events are dispatched; timers and per-frame callbacks run; actions run; work posted from
// other threads runs, then the frame pumps; the running scene is drawn into the renderer (when one
// is set; the host begins and ends the renderer's frame around tick).
//
// Coordinates: the design width is 1024 and the visible height follows the window's aspect ratio
// (visible height = 1024 * windowHeight / windowWidth); the visible origin is (0, 0).

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/event_bus.h"
#include "engine/core/key_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch_dispatcher.h"

namespace engine {

class Renderer;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Director {
  public:
    static constexpr float kDesignWidth = 1024;
    // The visible heights of the widest (21:9) and the tallest (9:16) shape laid out; a window
    // beyond either shows that shape with bands beside or above and below.
    static constexpr float kLowestHeight = kDesignWidth * 9 / 21;
    static constexpr float kHighestHeight = kDesignWidth * 16 / 9;

    static Director& get();

    // Shows `scene` now when nothing runs yet; otherwise like replaceScene.
    void runWithScene(Ptr<Scene> scene);
    // The running scene is replaced at the start of the next frame: the old one exits and is
    // cleaned up, the new one enters.
    void replaceScene(Ptr<Scene> scene);
    Scene* runningScene() const { return running_.get(); }
    // Ends the running scene and clears every service (timers, actions, listeners, queues, time):
    // a fresh engine for the next run or test.
    void reset();

    // Window size in pixels; sets the visible size by the fixed-width fit. A change of the
    // visible size lays the running scene out again (Node::followVisibleSize).
    void setFrameSize(float width, float height);
    Size frameSize() const { return frame_; }
    Size visibleSize() const { return visible_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    // Window pixel (y down) -> design point (y up).
    Vec2 windowToDesign(float px, float py) const;

    // One frame of dt seconds.
    void tick(float dt);
    // While paused, timers and actions stand still (input and drawing go on).
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    // Frames follow the wall clock (a window, or headless without a fixed frame time): a step
    // may then wait a frame for a worker rather than stall the frame. Off by default, where
    // every frame must do the same work whatever the workers' pace, so that runs repeat.
    void setRealTime(bool realTime) { realTime_ = realTime; }
    bool realTime() const { return realTime_; }

    // The renderer the scene is drawn into, or none (logic only). Not owned.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // Input from the host or the script driver, dispatched during the next tick.
    void queueTouch(TouchPhase phase, int id, Vec2 design);
    void queueKey(int code, bool pressed);
    // Where the mouse points in design space, pressed or not (the latest touch when there is no
    // mouse): keys that aim use it.
    Vec2 pointer() const { return pointer_; }
    void setPointer(Vec2 design) { pointer_ = design; }

    // Thread-safe: `fn` runs on the game thread during the next tick.
    void post(std::function<void()> fn);
    // Game-thread work polled every frame right after the posted work (the HTTP client's poll).
    void addFramePump(std::function<void()> fn);

    EventBus& events() { return events_; }
    TouchDispatcher& touches() { return touches_; }
    KeyDispatcher& keys() { return keys_; }
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }

    std::uint64_t frameCount() const { return frames_; }
    // Seconds of game time (sum of ticked dt; stands still while paused).
    double gameTime() const { return gameTime_; }
    // Last frame's dt.
    float deltaTime() const { return dt_; }

    // Numbers the running scene's nodes in draw order (for topmost-first dispatch).
    void numberSceneGraph();

  private:
    Director();
    void applyPendingScene();
    void dispatchInput();
    void runPosted();

    struct InputEvent {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;  // finger, or key code
        bool pressed = false;
        Vec2 location;
    };

    Scheduler scheduler_;
    ActionManager actions_;
    EventBus events_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    Ptr<Scene> running_;
    Ptr<Scene> next_;  // replacement due at the next frame
    Vec2 pointer_{512, 384};
    Size frame_{1024, 768};
    Size visible_{1024, 768};
    Renderer* renderer_ = nullptr;   // not owned
    std::vector<InputEvent> input_;  // queued since the last frame
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;  // guarded by postedMutex_
    std::vector<std::function<void()>> pumps_;   // polled every frame
    std::uint64_t frames_ = 0;
    double gameTime_ = 0;
    float dt_ = 0;
    bool paused_ = false;
    bool realTime_ = false;
};

}  // namespace engine
