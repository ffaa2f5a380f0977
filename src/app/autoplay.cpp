#include "app/autoplay.h"

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_begin.h"
#include "core/game_data.h"
#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/res/settings.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/sprite.h"
#include "fishing/control_layer.h"
#include "fishing/mission.h"
#include "fishing/mission_boss.h"
#include "hall/game_hall_layer.h"
#include "hall/tiao_zhan.h"
#include "hall/unlock_layer.h"
#include "rewards/login_reward.h"
#include "shop/gongxi.h"

namespace reef {

namespace {

using engine::Node;
using engine::Vec2;

// Searches depth first and counts the root itself, so a popup nested anywhere inside a panel is
// found as well as the panel. Gives null when no node has the type.
template <class T>
T* findFirst(Node& root) {
    if (auto* t = dynamic_cast<T*>(&root)) return t;
    for (auto& c : root.children())
        if (T* t = findFirst<T>(*c)) return t;
    return nullptr;
}

// A visible node under a hidden parent is not on screen, so the whole parent chain is checked; a
// node outside the running scene fails the last test.
bool shown(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (!p->isVisible()) return false;
    return n.isRunning();
}

Vec2 centreOf(const Node& n) { return n.convertToWorldSpaceAR({0, 0}); }

// Whether the item's normal picture is the sheet frame of that name.
bool showsFrame(const engine::MenuItem& item, std::string_view frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(item.normalImage());
    // The cache is asked whether it has the frame before the frame is fetched, so a sheet that is
    // not loaded just means no match.
    auto& cache = engine::SpriteFrameCache::get();
    return sprite && cache.has(frame) && sprite->isFrameDisplayed(cache.frame(frame).get());
}

// Buttons are recognised by picture, not by tag: the first enabled, shown item in child order
// wins. Renaming a sheet frame therefore makes the bot stop seeing that button.
engine::MenuItem* findButton(Node& root, std::string_view frame) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(&root);
        item && item->isEnabled() && shown(*item) && showsFrame(*item, frame))
        return item;
    for (auto& c : root.children())
        if (auto* found = findButton(*c, frame)) return found;
    return nullptr;
}

// The topmost open panel or popup on a screen's layer: a shown child with draw order 1000 or more
// that is not a picture, an effect, a button row or a mission board.
Node* openPanel(Node& layer) {
    const auto kids = layer.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node* child = it->get();
        if (child->localZOrder() < 1000 || !shown(*child)) continue;
        if (dynamic_cast<engine::Sprite*>(child) || dynamic_cast<engine::ParticleSystem*>(child) ||
            dynamic_cast<engine::Menu*>(child) || dynamic_cast<engine::NineSlice*>(child) ||
            dynamic_cast<engine::Label*>(child) || dynamic_cast<Mission*>(child) ||
            dynamic_cast<BossMission*>(child))
            continue;
        return child;
    }
    return nullptr;
}

// Pictures of buttons that hand something over, and of buttons that close a panel.
constexpr std::string_view kClaimButtons[] = {"button_lingjiang.png", "denglu_wlq.png",
                                              "mf_btn_2.png", "mf_btn_3.png", "mf_btn_4.png"};
constexpr std::string_view kCloseButton = "common_exit.png";

// Keeps two kinds of delay apart: Input::wait counts frames between queued inputs, while wait_
// counts seconds and starts to run only once the queue is empty.
class Bot {
  public:
    explicit Bot(std::uint64_t seed) : rng_(seed) {}

    void step();
    Autoplay::Stats stats;

  private:
    struct Input {
        int wait = 0;  // frames to wait before this one
        bool key = false;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        Vec2 at;
    };

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    void queue(Input in) { inputs_.push_back(in); }
    // The release has a wait of 1: the press goes out in frame n, frame n+1 lowers the wait to 0,
    // and frame n+2 sends the release.
    void tap(Vec2 at) {
        queue({0, false, engine::TouchPhase::Began, at});
        queue({1, false, engine::TouchPhase::Ended, at});
        pause(0.5f);
    }
    void backKey() {
        queue({0, true, engine::TouchPhase::Began, {}});
        queue({1, true, engine::TouchPhase::Ended, {}});
        pause(1.0f);
    }
    // Assigns rather than adds, so a pause() after tap() replaces the half second tap() has set.
    void pause(float seconds) { wait_ = seconds; }
    void send(const Input& in);
    void releaseFire();

    void title(GameBegin& title);
    void hall(GameHallLayer& hall);
    bool panel(Node& panel);
    void fishing(ControlLayer& layer);

    // Each draw moves this source on, so adding, removing or reordering uniform() calls changes
    // everything a given seed does afterwards.
    std::mt19937_64 rng_;
    std::deque<Input> inputs_;
    float wait_ = 0;  // seconds before the next decision
    // Only compared with the running scene, not dereferenced, so it may outlive the scene it
    // names.
    const engine::Scene* scene_ = nullptr;
    float sceneTime_ = 0;       // seconds on the current scene
    bool holding_ = false;      // the fire finger is down
    // Serves both states: with holding_ set it is the time left to fire, otherwise the rest before
    // the next burst.
    float holdLeft_ = 0;        // seconds of the current hold or rest
    engine::Ptr<Node> target_;  // the fish aimed at (held, so it cannot go away under us)
    float roomLeft_ = 0;        // seconds of fishing before leaving
    bool errand_ = false;       // this hall visit opens a panel first
    int panelTries_ = 0;        // taps on the current panel without it going away
    const Node* lastPanel_ = nullptr;
};

void Bot::send(const Input& in) {
    auto& d = engine::Director::get();
    if (in.key)
        d.queueKey(engine::kKeyBack, in.phase == engine::TouchPhase::Began);
    else
        d.queueTouch(in.phase, 0, in.at);
    ++stats.inputs;
    const std::uint64_t frame = d.frameCount();
    // Positions enter the digest in sixteenths of a unit, so 100.5 becomes 1608 and smaller
    // differences are dropped.
    const auto x = static_cast<std::int64_t>(in.at.x * 16),
               y = static_cast<std::int64_t>(in.at.y * 16);
    // Adding 8 keeps a key event apart from a touch of the same phase. The multiplication after
    // each xor makes the digest depend on the order of inputs as well as their values.
    for (std::uint64_t v : {frame, static_cast<std::uint64_t>(in.phase) + (in.key ? 8u : 0u),
                            static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y)})
        stats.digest = (stats.digest ^ v) * 1099511628211ULL;
}

// Does nothing unless the finger is down, so callers may use it freely before other input. It
// queues the release, which thus goes out ahead of any tap or back key queued after it.
void Bot::releaseFire() {
    if (!holding_) return;
    holding_ = false;
    queue({0, false, engine::TouchPhase::Ended, target_ ? centreOf(*target_) : Vec2{512, 500}});
}

void Bot::step() {
    auto& d = engine::Director::get();
    const float dt = d.deltaTime();
    engine::Scene* scene = d.runningScene();
    if (!scene) return;
    if (scene != scene_) {
        // A new screen: whatever finger was down went with the old one.
        scene_ = scene;
        sceneTime_ = 0;
        holding_ = false;
        target_ = nullptr;
        inputs_.clear();
        wait_ = 0.5f;
        panelTries_ = 0;
        lastPanel_ = nullptr;
        if (findFirst<GameHallLayer>(*scene)) {
            ++stats.hallVisits;
            errand_ = uniform() < 0.35;
        }
        // Gives 60 to 180 seconds of fishing; a draw of 0.5 gives 120.
        if (findFirst<ControlLayer>(*scene)) roomLeft_ = 60 + static_cast<float>(uniform()) * 120;
    }
    sceneTime_ += dt;

    // At most one input leaves per frame, and no handler runs in a frame that finds the queue
    // filled. The timers in wait_, holdLeft_ and roomLeft_ stand still in those frames.
    if (!inputs_.empty()) {
        if (inputs_.front().wait > 0) {
            --inputs_.front().wait;
        } else {
            send(inputs_.front());
            inputs_.pop_front();
        }
        return;
    }
    // Comes before the wait_ test because fishing() handles wait_ itself: the room's time must
    // keep running, and a held fish must be followed, during a pause.
    if (auto* layer = findFirst<ControlLayer>(*scene)) {
        fishing(*layer);
        return;
    }
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    if (auto* h = findFirst<GameHallLayer>(*scene)) {
        hall(*h);
    } else if (auto* t = findFirst<GameBegin>(*scene)) {
        title(*t);
    }
}

void Bot::title(GameBegin& title) {
    if (sceneTime_ < 1.0f) return;
    Node* menu = title.getChildByTag(GameBegin::kStartMenuTag);
    // startGame() removes the title's children once the hall is on its way, so the menu may
    // already be gone here.
    if (!menu || menu->childCount() == 0) return;
    ++stats.titleStarts;
    tap(centreOf(*menu->children().front()));
    pause(3);
}

// One tap on an open panel or popup; true when there was one.
bool Bot::panel(Node& p) {
    // The count belongs to one panel and starts again when another one is in front.
    if (&p != lastPanel_) {
        lastPanel_ = &p;
        panelTries_ = 0;
    }
    ++panelTries_;
    ++stats.panelsHandled;
    if (auto* popup = findFirst<Gongxi>(p)) {
        // A tap beside its buttons closes a notice.
        const Node* bg = popup->background();
        // Aims at the middle of the width and 85% of the height: on a 400 by 300 background that
        // is the point (200, 255).
        const Vec2 at = bg ? bg->convertToWorldSpace(
                                 {bg->contentSize().width * 0.5f, bg->contentSize().height * 0.85f})
                           : Vec2{512, 384};
        tap(at);
        return true;
    }
    // Cells count from 0, so day 3 taps cell 2. Only the first tap tries this; afterwards the
    // claim and close buttons below get their turn.
    if (auto* login = dynamic_cast<LoginReward*>(&p); login && panelTries_ == 1) {
        if (engine::MenuItem* today = login->cell(login->day() - 1);
            today && today->isEnabled() && shown(*today)) {
            tap(centreOf(*today));
            pause(1.5f);
            return true;
        }
    }
    if (auto* unlock = dynamic_cast<UnLockLayer*>(&p)) {
        // The stored level doubles as the index of the next card, so it must be checked against
        // kLevels before card() is called. Too small a balance falls through to closing the panel.
        const int next = StaticFunc::getFileData("maxpao.txt");
        if (panelTries_ == 1 && next < UnlockRoom::kLevels && !unlock->isBusy() &&
            StaticFunc::getFileData("nengLiang.txt") >= unlock->card(next)->getCustZuan()) {
            ++stats.cannonPurchases;
            tap(unlock->card(next)->convertToWorldSpace({0, 0}));
            pause(1.5f);
            return true;
        }
    }
    if (auto* boss = dynamic_cast<TiaoZhan*>(&p)) {
        const bool allowed = StaticFunc::getFileData("gameMoney.txt") >= TiaoZhan::kEntryCoins ||
                             engine::Settings::get().getInt("bossroom_flag") == 0;
        if (panelTries_ == 1 && allowed) {
            if (auto* go = findButton(*boss, "boss_tiaozhan.png")) {
                ++stats.roomsEntered;
                tap(centreOf(*go));
                return true;
            }
        }
    }
    // Claim buttons get the first two taps only, so one that stays on screen cannot keep the panel
    // from being closed. Taps three to nine go to the close button or the screen's middle, after
    // which the callers press the back key.
    if (panelTries_ <= 2) {
        for (std::string_view frame : kClaimButtons) {
            if (auto* claim = findButton(p, frame)) {
                tap(centreOf(*claim));
                return true;
            }
        }
    }
    if (auto* close = findButton(p, kCloseButton)) {
        tap(centreOf(*close));
        return true;
    }
    tap({512, 384});
    return true;
}

void Bot::hall(GameHallLayer& hall) {
    if (sceneTime_ < 1.0f) return;
    // Panels (and popups) stand on the hall with draw order 1000 and above.
    if (Node* open = openPanel(hall)) {
        if (panelTries_ > 8) {
            // A panel the bot cannot close: leave the hall and come back through the title.
            backKey();
            return;
        }
        panel(*open);
        return;
    }
    lastPanel_ = nullptr;

    if (errand_) {
        errand_ = false;
        const int maxpao = StaticFunc::getFileData("maxpao.txt");
        const bool canBuy = maxpao < UnlockRoom::kLevels &&
                            StaticFunc::getFileData("nengLiang.txt") >=
                                UnlockRoom::kPrice[static_cast<std::size_t>(maxpao)];
        const int number = canBuy && uniform() < 0.7 ? 3 : (uniform() < 0.5 ? 5 : 1);
        if (engine::MenuItem* b = hall.bottomButton(number)) {
            tap(centreOf(*b));
            pause(1.0f);
            return;
        }
    }

    GameHallLayer1* carousel = hall.carousel();
    if (!carousel || carousel->isMoving() || !carousel->isRaised()) return;
    const int maxpao = StaticFunc::getFileData("maxpao.txt");
    int best = 1;
    for (int r = 1; r <= GameHallLayer1::kRooms; ++r) {
        const int low = GameData::sharedGameData().intFromKey("boss_low_" + std::to_string(r));
        if (carousel->isUnlocked(r) && low <= maxpao) best = r;
    }
    const int k = carousel->currentRoom();
    if (k < best) {
        tap(carousel->slotCentre(1));
    } else if (k > best) {
        tap(carousel->slotCentre(-1));
    } else {
        ++stats.roomsEntered;
        tap(carousel->slotCentre(0));
    }
    pause(0.8f);
}

void Bot::fishing(ControlLayer& layer) {
    const float dt = engine::Director::get().deltaTime();
    if (sceneTime_ < 2.0f) return;
    engine::Scene* scene = engine::Director::get().runningScene();

    // A popup or panel over the room: answer it first.
    Node* shell = layer.parent();
    // Panels over the room are children of the control layer's parent, so they are looked for
    // there and not in the layer.
    if (Node* open = shell ? openPanel(*shell) : nullptr) {
        releaseFire();
        if (wait_ > 0) {
            wait_ -= dt;
            return;
        }
        if (panelTries_ > 8) {
            ++stats.roomsLeft;
            backKey();
            return;
        }
        panel(*open);
        return;
    }
    lastPanel_ = nullptr;

    roomLeft_ -= dt;
    if (roomLeft_ <= 0) {
        // The finger is lifted before the back key goes out, so no hold is left running under
        // whatever the key opens.
        releaseFire();
        ++stats.roomsLeft;
        backKey();
        roomLeft_ = 10;  // asks again if the room is still there
        return;
    }

    if (holding_) {
        holdLeft_ -= dt;
        auto* fish = dynamic_cast<Fish*>(target_.get());
        // target_ keeps the node alive after the game drops it, so these tests can still be asked
        // of a fish that was caught or swam off.
        const bool lost = !fish || fish->isGone() || !shown(*fish) || !fish->parent();
        if (holdLeft_ <= 0 || lost) {
            releaseFire();
            // The rest lasts 0.3 to 1.5 seconds; a draw of 0.5 gives 0.9.
            holdLeft_ = 0.3f + static_cast<float>(uniform()) * 1.2f;
            return;
        }
        // Follow the fish with the finger.
        queue({0, false, engine::TouchPhase::Moved, centreOf(*target_)});
        return;
    }
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    holdLeft_ -= dt;
    if (holdLeft_ > 0) return;

    // Between bursts: sometimes step the cannon or use a skill.
    if (Gun* gun = layer.gun(); gun && uniform() < 0.12) {
        if (engine::Menu* buttons = gun->levelButtons(); buttons && buttons->childCount() == 2) {
            auto items = buttons->children();
            // Index 1 is taken in 60% of cases, index 0 in the others, hence the check for exactly
            // two children above.
            Node* pick = items[uniform() < 0.6 ? 1 : 0].get();
            if (shown(*pick)) {
                ++stats.cannonSteps;
                tap(centreOf(*pick));
                return;
            }
        }
    }
    if (StaticFunc::getFileData("nengLiang.txt") > 0 && uniform() < 0.08) {
        // Gives 1 to 4: a draw of 0.8 makes 3.2, cut to 3, so k is 4. The remainder keeps k in
        // range should a draw round up to 1.
        const int k = 1 + static_cast<int>(uniform() * 4) % 4;
        if (auto* skill = findButton(*scene, "jineng_icon_" + std::to_string(k) + ".png")) {
            ++stats.skillsUsed;
            tap(centreOf(*skill));
            return;
        }
    }

    // Pick a fish well inside the screen, above the cannon.
    const engine::Size v = engine::Director::get().visibleSize();
    std::vector<Node*> candidates;
    if (FishLayer* fishes = layer.fishLayer()) {
        for (const auto& f : fishes->fishes()) {
            if (f->isGone() || !shown(*f)) continue;
            const Vec2 p = centreOf(*f);
            // On a 1024 by 768 screen this leaves x between 40 and 984 and y between 170 and 678.
            if (p.x > 40 && p.x < v.width - 40 && p.y > 170 && p.y < v.height - 90)
                candidates.push_back(f.get());
        }
    }
    // With nothing to aim at, the next look comes after half a second instead of at once.
    if (candidates.empty()) {
        holdLeft_ = 0.5f;
        return;
    }
    const auto pick = static_cast<std::size_t>(uniform() * static_cast<double>(candidates.size()));
    target_ = engine::Ptr<Node>(candidates[pick % candidates.size()]);
    holding_ = true;
    holdLeft_ = 2 + static_cast<float>(uniform()) * 4;
    ++stats.fireHolds;
    queue({0, false, engine::TouchPhase::Began, centreOf(*target_)});
}

std::unique_ptr<Bot>& bot() {
    static std::unique_ptr<Bot> b;
    return b;
}

std::uint64_t& generation() {
    static std::uint64_t g = 0;
    return g;
}

}  // namespace

void Autoplay::start(std::uint64_t seed) {
    bot() = std::make_unique<Bot>(seed);
    const std::uint64_t mine = ++generation();
    // The pump stays registered with its own number. After a restart the first pump holds 1 while
    // generation() is 2, so it does nothing and the new bot is stepped once a frame, not twice.
    engine::Director::get().addFramePump([mine] {
        if (mine == generation() && bot()) bot()->step();
    });
}

void Autoplay::stop() {
    ++generation();
    bot().reset();
}

bool Autoplay::isRunning() { return bot() != nullptr; }

// The reference points into the bot, so copy the figures before start() or stop() destroys it.
// Without a bot all figures are zero.
const Autoplay::Stats& Autoplay::stats() {
    static const Stats none;
    return bot() ? bot()->stats : none;
}

}  // namespace reef
