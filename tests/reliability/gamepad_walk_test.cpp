// The real game played headless with a controller only (the script's controller is SDL's virtual
// one): the d-pad walks the title, the hall, the daily reward, the settings panel and the
// carousel, A presses what has the focus, the focus stays on the panel over the hall, and it
// shows as a bright outline that a touch hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/geometry.h"
#include "engine/res/image.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

// The panels' close button (the daily reward's and the settings'), in design units.
constexpr float kCloseX = 855, kCloseY = 509, kCloseSize = 68;

std::string presses(const char* button, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += std::string("pad ") + button + "\n";
    return out;
}

// The colour 5 design units outside the middle of each side of the close button (the outline's
// rim runs 3 to 7 outside), on a 1024 x 768 shot.
std::array<engine::Color4B, 4> aroundClose(const engine::Image& shot) {
    const auto at = [&](float x, float y) {
        const int px = static_cast<int>(x), py = 768 - static_cast<int>(y);
        const std::size_t i = (static_cast<std::size_t>(py) * shot.width + px) * 4;
        return engine::Color4B{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
    };
    const float mx = kCloseX + kCloseSize / 2, my = kCloseY + kCloseSize / 2;
    return {at(kCloseX - 5, my), at(kCloseX + kCloseSize + 5, my), at(mx, kCloseY - 5),
            at(mx, kCloseY + kCloseSize + 5)};
}

bool rimLike(engine::Color4B c) { return c.r >= 235 && c.g >= 200 && c.r - c.b >= 30; }

TEST(GamepadWalk, MenusAndPanelsAreWalkedAndPressedWithTheFocus) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    const std::string focused = (tmp / "focused.png").string(),
                      hidden = (tmp / "hidden.png").string();
    const std::string script =
        // Title: the first press shows the focus on START, up goes to MORE GAMES, down back.
        "wait 1.5\npad dpup\npad dpup\npad dpdown\npad a\nwait 2.5\n" +
        // The daily reward over the hall: up and right as far as they go stay on the panel,
        // at its close button, above and right of which the hall has buttons of its own.
        presses("dpup", 3) + presses("dpright", 4) + "wait 0.1\nshot " + focused +
        "\n"
        // A finger on the panel's background hides the focus; the next press shows it again.
        "tap 200 200\nwait 0.1\nshot " +
        hidden + "\n" + presses("dpleft", 5) +
        // Left from the close button: the 880, 660, 440 and 220 cards. A claims today's.
        "pad a\nwait 3\n" +
        // The hall's top row, its right end (the gear), then six to the left: the settings.
        presses("dpup", 4) + presses("dpright", 9) + presses("dpleft", 6) + "pad a\nwait 1\n" +
        // In the settings panel: down to its bottom (RESET MY SAVE), up to English, right to
        // the Chinese, pressed; then up to the close button (past the sliders' knobs), pressed.
        presses("dpdown", 6) + "pad dpup\npad dpright\npad a\nwait 0.5\n" + presses("dpup", 6) +
        "pad a\nwait 1\n" +
        // The bottom row's left end, then up: the room in the middle of the carousel. A enters.
        presses("dpdown", 5) + presses("dpleft", 6) + "pad dpup\npad a\nwait 6\nquit\n";
    writeFile(tmp / "script", script);
    auto args = gameArgs(data, tmp / "reefshot.conf");
    args.insert(args.end(),
                {"--package", packageDir().string(), "--script", (tmp / "script").string(),
                 "--state-out", (tmp / "state.json").string()});
    Game game(args, tmp / "log");
    ASSERT_EQ(game.wait(120), 0) << readFile(tmp / "log");
    const std::string log = readFile(tmp / "log");

    EXPECT_NE(log.find("screen: GameHallLayer"), std::string::npos) << "START was not pressed";
    EXPECT_EQ(fileNumber(data / "gameMoney.txt"), 2000 + 220) << "today's reward not claimed";
    EXPECT_NE(readFile(data / "settings.txt").find("language=zh"), std::string::npos)
        << "the settings panel's Chinese was not pressed";
    EXPECT_NE(readFile(data / "analytics.log").find("enter_putong_room1"), std::string::npos)
        << "the settings panel did not close, or the carousel's room was not pressed";
    EXPECT_NE(log.find("screen: fishing"), std::string::npos);

    const auto withFocus = engine::decodeImage(readFile(focused));
    const auto withoutFocus = engine::decodeImage(readFile(hidden));
    ASSERT_TRUE(withFocus && withoutFocus);
    ASSERT_EQ(withFocus->width, 1024);
    const auto lit = aroundClose(*withFocus), dark = aroundClose(*withoutFocus);
    for (std::size_t side = 0; side < lit.size(); ++side) {
        EXPECT_TRUE(rimLike(lit[side]))
            << "side " << side << ": no outline around the close "
            << "button: " << int(lit[side].r) << "," << int(lit[side].g) << "," << int(lit[side].b);
        EXPECT_FALSE(rimLike(dark[side])) << "side " << side << ": the outline stayed";
    }
}

// In a room the controller aims; a panel opened over it takes the focus until it is closed, and
// then A fires again.
TEST(GamepadWalk, APanelOverTheRoomIsWalkedThenTheCannonFiresAgain) {
    ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
    TempDir tmp;
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    const std::string shop = (tmp / "shop.png").string();
    const std::string script =
        // A new player's login reward, then room 1.
        "wait 1.5\ntap 512 230\nwait 2\ntap 282 429\nwait 3\ntap 512 422\nwait 6\n"
        // A at the room's SHOP button opens the shop over the room; up and right end on its close
        // button (through its cards), pressed.
        "move 976 644\npad a\nwait 1.5\n" +
        presses("dpup", 3) + presses("dpright", 3) + "wait 0.1\nshot " + shop +
        "\npad a\nwait 1\n"
        // The stick aims into the water, and A held fires there for two seconds.
        "stick -1 -1\nwait 0.5\nstick 0 0\npaddown a\nwait 2\npadup a\nwait 0.5\nquit\n";
    writeFile(tmp / "script", script);
    auto args = gameArgs(data, tmp / "reefshot.conf");
    args.insert(args.end(),
                {"--package", packageDir().string(), "--script", (tmp / "script").string()});
    Game game(args, tmp / "log");
    ASSERT_EQ(game.wait(120), 0) << readFile(tmp / "log");

    const auto shot = engine::decodeImage(readFile(shop));
    ASSERT_TRUE(shot);
    for (const engine::Color4B c : aroundClose(*shot))
        EXPECT_TRUE(rimLike(c)) << "the shop's close button had no focus: " << int(c.r) << ","
                                << int(c.g) << "," << int(c.b);
    // Shots were paid for, and nothing was bought: the shop closed and A went back to firing.
    EXPECT_LT(fileNumber(data / "gameMoney.txt"), 2000 + 220);
    EXPECT_EQ(readFile(data / "analytics.log").find("touch_buy"), std::string::npos);
}

}  // namespace
}  // namespace reliability
