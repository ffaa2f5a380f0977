// The window back end (on SDL's dummy video driver): the mouse becomes touch 0 in design space,
// Escape the back key, typed text goes to the focused field, and a resize keeps the design width.
// The dummy driver has no accelerated renderer, so our rasteriser draws the window there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <tuple>

#include "engine/backend/sdl_window.h"
#include "engine/backend/text_input.h"
#include "engine/backend_pixel_matchers.h"
#include "engine/core/director.h"
#include "engine/ui/focus_walk.h"
#include "engine/ui/menu.h"

// Last: Xlib's macros (None, Status, ...) would clash with names above.
#include <X11/Xlib.h>
// Last: Xlib's macros (None, Bool, Status) would rename words in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace engine {
namespace {

struct Field : TextInputSink {
    std::string text;
    int submits = 0;
    bool lost = false;
    void insertText(std::string_view s) override { text += s; }
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
    void submit() override { ++submits; }
    void focusLost() override { lost = true; }
};

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::get().reset();
        window = SdlWindow::open("test", 1024, 768);
        ASSERT_TRUE(window) << SDL_GetError();
        scene = Scene::create();
        Director::get().runWithScene(scene);
    }
    void TearDown() override {
        TextInput::get().release(&field);
        Director::get().reset();
        window.reset();
    }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    void frame() {
        window->pumpEvents();
        Director::get().tick(1 / 60.0f);
    }

    std::unique_ptr<SdlWindow> window;
    Ptr<Scene> scene;
    Field field;
};

TEST_F(SdlWindowTest, MouseIsTouchZeroInDesignSpace) {
    std::vector<std::string> seen;
    auto l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        seen.push_back("began " + std::to_string(t.id) + " " + std::to_string(int(t.location.x)) +
                       "," + std::to_string(int(t.location.y)));
        return true;
    };
    l->onMoved = [&](const Touch& t) {
        seen.push_back("moved " + std::to_string(int(t.location.y)));
    };
    l->onEnded = [&](const Touch& t) {
        seen.push_back("ended " + std::to_string(int(t.location.x)));
    };
    Director::get().touches().addListener(l, 1);
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
    mouse(SDL_MOUSEMOTION, 120, 600);
    mouse(SDL_MOUSEBUTTONUP, 130, 600);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 100,68", "moved 168", "ended 130"}));
}

TEST_F(SdlWindowTest, EscapeIsTheBackKeyUnlessAFieldIsBeingEdited) {
    std::vector<int> pressed, released;
    auto l = KeyListener::create();
    l->onPressed = [&](int c) { pressed.push_back(c); };
    l->onReleased = [&](int c) { released.push_back(c); };
    Director::get().keys().addListener(l, 1);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_EQ(pressed, std::vector<int>{kKeyBack});
    EXPECT_EQ(released, std::vector<int>{kKeyBack});

    TextInput::get().focus(&field);
    window->pumpEvents();
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ab", sizeof text.text.text);
    SDL_PushEvent(&text);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_ESCAPE);  // dismisses the keyboard instead
    key(SDL_KEYUP, SDLK_ESCAPE);
    frame();
    EXPECT_EQ(field.text, "a");
    EXPECT_EQ(field.submits, 1);
    EXPECT_TRUE(field.lost);
    EXPECT_EQ(TextInput::get().focused(), nullptr);
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(released.size(), 1u);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlWindowTest, GameKeysTheWheelAndThePointer) {
    std::vector<int> pressed, released;
    auto l = KeyListener::create();
    l->onPressed = [&](int c) { pressed.push_back(c); };
    l->onReleased = [&](int c) { released.push_back(c); };
    Director::get().keys().addListener(l, 1);
    for (SDL_Keycode k : {SDLK_SPACE, SDLK_EQUALS, SDLK_KP_MINUS, SDLK_3, SDLK_g, SDLK_x}) {
        key(SDL_KEYDOWN, k);
        key(SDL_KEYUP, k);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    // No button held: the pointer moves all the same. Under a real X server the server's own
    // pointer sends motion too, so it is put where the test's motion says.
    SDL_WarpMouseInWindow(window->sdl(), 256, 192);
    mouse(SDL_MOUSEMOTION, 256, 192);
    frame();
    const std::vector<int> codes = {kKeySpace, kKeyPlus, kKeyMinus,
                                    kKey1 + 2, kKeyG,    kKeyWheelDown};
    EXPECT_EQ(pressed, codes);
    EXPECT_EQ(released, codes);
    EXPECT_EQ(Director::get().pointer(), Vec2(256, 576));

    // While a field is being edited the keys type instead of playing.
    pressed.clear();
    TextInput::get().focus(&field);
    window->pumpEvents();
    key(SDL_KEYDOWN, SDLK_g);
    key(SDL_KEYDOWN, SDLK_SPACE);
    frame();
    EXPECT_TRUE(pressed.empty());
}

TEST_F(SdlWindowTest, ResizeKeepsTheDesignWidth) {
    SDL_SetWindowSize(window->sdl(), 800, 800);
    window->applySize();
    EXPECT_EQ(Director::get().visibleSize(), Size(1024, 1024));
    EXPECT_EQ(window->renderer().designSize(), Size(1024, 1024));
    const Vec2 p = Director::get().windowToDesign(400, 0);  // top middle of the window
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, 1024);
}

// The size of the window as the X server has it (what the player sees), not as SDL believes.
std::optional<std::pair<int, int>> xWindowSize(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XSync(info.info.x11.display, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return std::nullopt;
    return std::make_pair(a.width, a.height);
}

TEST_F(SdlWindowTest, FullscreenFollowsTheOutputAndTogglingTwiceRestoresTheWindow) {
    SDL_SetWindowSize(window->sdl(), 900, 600);
    SDL_SetWindowPosition(window->sdl(), 40, 30);
    window->applySize();
    int x0, y0, w0, h0;
    SDL_GetWindowPosition(window->sdl(), &x0, &y0);
    SDL_GetWindowSize(window->sdl(), &w0, &h0);
    const Size visible0 = Director::get().visibleSize();

    window->toggleFullscreen();
    ASSERT_TRUE(window->isFullscreen());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window->sdl()), &ow, &oh);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(ow, mode.w);
    EXPECT_EQ(oh, mode.h);
    EXPECT_EQ(Director::get().frameSize(), Size(static_cast<float>(ow), static_cast<float>(oh)));
    EXPECT_EQ(window->renderer().designSize(), Director::get().visibleSize());
    EXPECT_FLOAT_EQ(Director::get().visibleSize().height,
                    1024.0f * static_cast<float>(oh) / static_cast<float>(ow));
    // Under X the window itself covers the screen, with a window manager or without one.
    if (const auto x = xWindowSize(window->sdl())) {
        EXPECT_EQ(*x, std::make_pair(mode.w, mode.h));
    }

    window->toggleFullscreen();
    EXPECT_FALSE(window->isFullscreen());
    int x1, y1, w1, h1;
    SDL_GetWindowPosition(window->sdl(), &x1, &y1);
    SDL_GetWindowSize(window->sdl(), &w1, &h1);
    EXPECT_EQ(std::tie(x1, y1, w1, h1), std::tie(x0, y0, w0, h0));
    if (const auto x = xWindowSize(window->sdl())) {
        EXPECT_EQ(*x, std::make_pair(w0, h0));
    }
    EXPECT_EQ(Director::get().visibleSize(), visible0);
    EXPECT_EQ(Director::get().frameSize(), Size(900, 600));
}

// A controller as a player plugs it in: SDL's virtual joystick, seen as a game controller. The
// scene aims, as a fishing room does (elsewhere the stick and d-pad walk the button focus).
TEST_F(SdlWindowTest, AGamepadAimsTouchesAndPressesTheGameKeys) {
    scene->setAims(true);
    // The test's window never has the focus (SDL drops a controller's input then).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad) << SDL_GetError();
    const auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        frame();
    };
    std::vector<std::string> seen;
    auto touches = TouchListener::create();
    touches->onBegan = [&](const Touch& t) {
        seen.push_back("began " + std::to_string(int(t.location.x)) + "," +
                       std::to_string(int(t.location.y)));
        return true;
    };
    touches->onMoved = [&](const Touch& t) {
        seen.push_back("moved " + std::to_string(int(t.location.x)));
    };
    touches->onEnded = [&](const Touch&) { seen.push_back("ended"); };
    Director::get().touches().addListener(touches, 1);
    std::vector<int> pressed, released;
    auto keys = KeyListener::create();
    keys->onPressed = [&](int c) { pressed.push_back(c); };
    keys->onReleased = [&](int c) { released.push_back(c); };
    Director::get().keys().addListener(keys, 1);
    frame();  // plugged in

    // The stick moves the aim (the pointer) a frame at a time; at rest it stays.
    Director::get().setPointer({500, 300});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    for (int i = 0; i < 10; ++i) frame();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 1000);  // inside the dead zone
    frame();
    const Vec2 aimed = Director::get().pointer();
    EXPECT_NEAR(aimed.x, 500 + 10 * Gamepad::kStickSpeed / 60, Gamepad::kStickSpeed / 60);
    EXPECT_FLOAT_EQ(aimed.y, 300);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(Director::get().pointer(), aimed);

    // A is touch 0 at the aim: held while the d-pad moves it, as held fire is.
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    button(SDL_CONTROLLER_BUTTON_A, false);
    const int x = int(aimed.x);
    EXPECT_EQ(seen, (std::vector<std::string>{"began " + std::to_string(x) + ",300",
                                              "moved " + std::to_string(x + int(Gamepad::kPadStep)),
                                              "ended"}));

    for (auto b :
         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
          SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSTICK,
          SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK,
          SDL_CONTROLLER_BUTTON_START}) {
        button(b, true);
        button(b, false);
    }
    const std::vector<int> codes = {kKeyMinus, kKeyPlus, kKey1, kKey1 + 1, kKey1 + 2,
                                    kKey1 + 3, kKeyBack, kKeyG, kKeyMenu};
    EXPECT_EQ(pressed, codes);
    EXPECT_EQ(released, codes);

    // Pulled out while A is held: the touch ends, and the pad is gone.
    button(SDL_CONTROLLER_BUTTON_A, true);
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    frame();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "ended");
}

// Off the aim (a menu screen) the d-pad and the stick walk the button focus through the
// window's controller (a script's virtual one): a held direction repeats, a slight lean does
// nothing, A presses the focused button and the mouse hides the focus.
TEST_F(SdlWindowTest, OffTheAimAGamepadWalksTheButtonFocus) {
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    scene->addChild(menu);
    std::vector<MenuItem*> items;
    std::vector<int> hit;
    for (int i = 0; i < 6; ++i) {
        auto picture = Node::create();
        picture->setContentSize({100, 60});
        auto item =
            MenuItem::create(picture, nullptr, nullptr, [&hit, i](MenuItem&) { hit.push_back(i); });
        item->setPosition(100.0f + 150.0f * static_cast<float>(i), 400);
        menu->addItem(item);
        items.push_back(item.get());
    }
    Gamepad& pad = window->gamepad();
    const auto focusedIndex = [&] {
        const auto t = FocusWalk::get().focused();
        const auto it = t ? std::find(items.begin(), items.end(), t->node) : items.end();
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    };
    const auto press = [&](const char* button) {
        ASSERT_TRUE(pad.drive(button, 1));
        frame();
        ASSERT_TRUE(pad.drive(button, 0));
        frame();
    };
    frame();  // under X the server's pointer may move ours as the window shows
    FocusWalk::get().reset();
    Director::get().setPointer({100, 400});
    press("dpright");  // shows the focus, on the button nearest to the pointer
    EXPECT_EQ(focusedIndex(), 0);
    press("dpright");
    EXPECT_EQ(focusedIndex(), 1);
    // Held: a step at once, another after the delay, then one per repeat.
    ASSERT_TRUE(pad.drive("dpright", 1));
    for (int f = 0; f < 1 + Gamepad::kRepeatDelayFrames + Gamepad::kRepeatFrames; ++f) frame();
    ASSERT_TRUE(pad.drive("dpright", 0));
    frame();
    EXPECT_EQ(focusedIndex(), 4);
    // The stick: a slight lean stays, a full one steps once however long it is held.
    ASSERT_TRUE(pad.drive("leftx", -0.3f));
    frame();
    EXPECT_EQ(focusedIndex(), 4);
    ASSERT_TRUE(pad.drive("leftx", -0.9f));
    for (int f = 0; f < 5; ++f) frame();
    ASSERT_TRUE(pad.drive("leftx", 0));
    frame();
    EXPECT_EQ(focusedIndex(), 3);
    press("a");
    EXPECT_EQ(hit, std::vector<int>{3});

    mouse(SDL_MOUSEMOTION, 10, 10);
    frame();
    EXPECT_FALSE(FocusWalk::get().shown());
    press("dpleft");  // shown again where it was
    EXPECT_EQ(focusedIndex(), 3);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    mouse(SDL_MOUSEBUTTONUP, 10, 10);
    frame();
    EXPECT_FALSE(FocusWalk::get().shown());
    EXPECT_EQ(hit, std::vector<int>{3});
}

// On an aiming scene a panel takes the gamepad over until it closes; the aim is then where it
// was, not on the panel's last button.
TEST_F(SdlWindowTest, APanelOverTheAimIsWalkedAndTheAimComesBack) {
    scene->setAims(true);
    Gamepad& pad = window->gamepad();
    const auto press = [&](const char* button) {
        ASSERT_TRUE(pad.drive(button, 1));
        frame();
        ASSERT_TRUE(pad.drive(button, 0));
        frame();
    };
    frame();
    Director::get().setPointer({500, 300});
    auto panel = Node::create();
    panel->setContentSize({1024, 768});
    scene->addChild(panel, 10);
    auto claim = TouchListener::create();
    claim->swallow = claim->modal = true;
    claim->onBegan = [](const Touch&) { return true; };
    Director::get().touches().addListener(claim, panel.get());
    auto picture = Node::create();
    picture->setContentSize({60, 60});
    auto close =
        MenuItem::create(picture, nullptr, nullptr, [&](MenuItem&) { panel->removeFromParent(); });
    close->setPosition(900, 650);
    auto menu = Menu::create({close});
    menu->setPosition(0, 0);
    panel->addChild(menu);
    frame();
    press("dpdown");
    ASSERT_TRUE(FocusWalk::get().focused());
    EXPECT_EQ(FocusWalk::get().focused()->node, close.get());
    press("a");
    EXPECT_FALSE(panel->parent()) << "A did not press the panel's close button";
    frame();
    EXPECT_NEAR(Director::get().pointer().x, 500, 1.5f);
    EXPECT_NEAR(Director::get().pointer().y, 300, 1.5f);
    EXPECT_FALSE(FocusWalk::get().focused());
}

// Run under Xvfb with a 1280x720 screen too (ctest SdlWindowUnderXSmallScreen): a 4:3 window of
// 768 rows does not fit there.
TEST(SdlWindowFirstOpen, FitsTheUsableAreaAtTheAskedShape) {
    Director::get().reset();
    const auto window = SdlWindow::open("test", 1024, 768);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int x, y, w, h;
    SDL_GetWindowPosition(window->sdl(), &x, &y);
    SDL_GetWindowSize(window->sdl(), &w, &h);
    EXPECT_GE(x, usable.x);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(x + w, usable.x + usable.w);
    EXPECT_LE(y + h, usable.y + usable.h);
    EXPECT_NEAR(static_cast<double>(w) / h, 4.0 / 3.0, 0.01);
    if (usable.w >= 1024 && usable.h >= 768) {
        EXPECT_EQ(std::tie(w, h), std::make_tuple(1024, 768));
    }
    Director::get().reset();
}

// The colour of a window pixel as shown (read back from what the window renderer presented).
Color4B shown(SDL_Renderer* sdl, int x, int y) {
    const SDL_Rect at{x, y, 1, 1};
    std::uint8_t p[4] = {};
    EXPECT_EQ(SDL_RenderReadPixels(sdl, &at, SDL_PIXELFORMAT_RGBA32, p, 4), 0) << SDL_GetError();
    return {p[0], p[1], p[2], 255};
}

TEST_F(SdlWindowTest, WithoutAGpuOurRasteriserDrawsTheWindowAtEverySize) {
    ASSERT_TRUE(window->ownDrawing());
    auto* own = dynamic_cast<SdlSoftRenderer*>(&window->renderer());
    ASSERT_TRUE(own);
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{700, 900}}) {
        SDL_SetWindowSize(window->sdl(), w, h);
        window->applySize();
        Renderer& r = window->renderer();
        ASSERT_EQ(r.pixelWidth(), w);
        ASSERT_EQ(r.pixelHeight(), h);
        const Size design = r.designSize();
        r.beginFrame({0, 0, 255, 255});
        // A red box over the left half of the design area, a green one at the top right.
        r.fillRect(Affine::identity(), {design.width / 2, design.height}, {255, 0, 0, 255});
        r.fillRect(Affine::translation(design.width * 3 / 4, design.height * 3 / 4),
                   {design.width / 4, design.height / 4}, {0, 255, 0, 255});
        r.endFrame();
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_THAT(shown(own->sdl(), w / 4, h / 2), Rgba(Color4B{255, 0, 0, 255})) << size;
        EXPECT_THAT(shown(own->sdl(), w * 7 / 8, h / 8), Rgba(Color4B{0, 255, 0, 255})) << size;
        EXPECT_THAT(shown(own->sdl(), w * 7 / 8, h * 7 / 8), Rgba(Color4B{0, 0, 255, 255})) << size;
    }
}

TEST(SdlWindowChoice, OurRasteriserCanBeAskedFor) {
    Director::get().reset();
    auto window = SdlWindow::open("test", 320, 240, true);
    ASSERT_TRUE(window) << SDL_GetError();
    EXPECT_TRUE(window->ownDrawing());
    EXPECT_EQ(window->renderer().pixelWidth(), 320);
    window.reset();
    Director::get().reset();
}

// Whether the X server named by DISPLAY offers direct rendering; nullopt without a server.
std::optional<bool> xServerRendersDirectly() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return std::nullopt;
    bool direct = false;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        direct = direct || XQueryExtension(d, name, &opcode, &event, &error);
    }
    XCloseDisplay(d);
    return direct;
}

// Run under Xvfb (ctest SdlWindowUnderXWithoutDri), in a process of its own: on a server without
// direct rendering GL could only draw in software, so the window draws with our rasteriser and
// Mesa's driver (over 50 MB that stay for the run) is never loaded to find that out.
TEST(SdlWindowWithoutDri, TheWindowNeverLoadsAGlDriver) {
    const auto direct = xServerRendersDirectly();
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!direct || *direct || !driver || std::string_view(driver) != "x11")
        GTEST_SKIP() << "needs SDL on an X server without direct rendering (Xvfb)";
    Director::get().reset();
    auto window = SdlWindow::open("test", 320, 240);
    ASSERT_TRUE(window) << SDL_GetError();
    EXPECT_TRUE(window->ownDrawing());
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    for (const char* gl : {"libGLX_mesa", "swrast_dri", "libLLVM"})
        EXPECT_EQ(text.str().find(gl), std::string::npos) << gl << " is loaded";
    window.reset();
    Director::get().reset();
}

}  // namespace
}  // namespace engine
