#include "engine/core/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/director.h"
#include "engine/core/touch.h"

namespace engine {

namespace {

// The word must be used up entirely: "1.5s" fails because parsing stops at the s, and "+3" fails
// because from_chars takes no leading plus.
bool parseFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<int> InputScript::keyCode(std::string_view name) {
    // Names match exactly, case included. The digits 2 to 4 are counted up from kKey1, so those
    // key codes must stay consecutive.
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"back", kKeyBack},
        {"space", kKeySpace},
        {"plus", kKeyPlus},
        {"minus", kKeyMinus},
        {"1", kKey1},
        {"2", kKey1 + 1},
        {"3", kKey1 + 2},
        {"4", kKey1 + 3},
        {"g", kKeyG},
        {"wheelup", kKeyWheelUp},
        {"wheeldown", kKeyWheelDown},
    };
    for (const auto& [n, code] : kNames)
        if (n == name) return code;
    return std::nullopt;
}

namespace {

bool padButton(std::string_view name) {
    static constexpr std::string_view kButtons[] = {"a",
                                                    "b",
                                                    "x",
                                                    "y",
                                                    "back",
                                                    "start",
                                                    "leftshoulder",
                                                    "rightshoulder",
                                                    "leftstick",
                                                    "rightstick",
                                                    "dpup",
                                                    "dpdown",
                                                    "dpleft",
                                                    "dpright"};
    return std::find(std::begin(kButtons), std::end(kButtons), name) != std::end(kButtons);
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        Command c;
        c.line = number;
        const std::string& op = w[0];
        if (op == "wait") {
            if (w.size() != 2 || !parseFloat(w[1], c.seconds) || c.seconds < 0)
                return fail("wait needs seconds");
            c.op = Op::Wait;
        } else if (op == "tap" || op == "down" || op == "move" || op == "up") {
            if (w.size() != 3 || !parseFloat(w[1], c.point.x) || !parseFloat(w[2], c.point.y))
                return fail(op + " needs X Y");
            c.op = op == "tap"    ? Op::Tap
                   : op == "down" ? Op::Down
                   : op == "move" ? Op::Move
                                  : Op::Up;
        } else if (op == "key" || op == "keydown" || op == "keyup") {
            if (w.size() != 2) return fail(op + " needs a key name");
            const std::optional<int> code = keyCode(w[1]);
            if (!code) return fail("unknown key '" + w[1] + "'");
            c.key = *code;
            c.op = op == "key" ? Op::Key : op == "keydown" ? Op::KeyDown : Op::KeyUp;
        } else if (op == "pad" || op == "paddown" || op == "padup") {
            if (w.size() != 2) return fail(op + " needs a button name");
            if (!padButton(w[1])) return fail("unknown controller button '" + w[1] + "'");
            c.file = w[1];
            c.op = op == "pad" ? Op::Pad : op == "paddown" ? Op::PadDown : Op::PadUp;
        } else if (op == "stick") {
            if (w.size() != 3 || !parseFloat(w[1], c.point.x) || !parseFloat(w[2], c.point.y) ||
                std::fabs(c.point.x) > 1 || std::fabs(c.point.y) > 1)
                return fail("stick needs X Y from -1 to 1");
            c.op = Op::Stick;
        } else if (op == "shot") {
            if (w.size() != 2) return fail("shot needs a file name");
            c.op = Op::Shot;
            c.file = w[1];
        } else if (op == "type") {
            if (w.size() < 2) return fail("type needs text");
            c.op = Op::Type;
            const auto at = line.find_first_not_of(" \t", line.find("type") + 4);
            c.file = line.substr(at);
        } else if (op == "tapnode") {
            if (w.size() != 3 || !parseFloat(w[2], c.seconds) || c.seconds < 0)
                return fail("tapnode needs a node name and seconds");
            c.op = Op::TapNode;
            c.file = w[1];
        } else if (op == "background" && w.size() == 1) {
            c.op = Op::Background;
        } else if (op == "foreground" && w.size() == 1) {
            c.op = Op::Foreground;
        } else if (op == "quit" && w.size() == 1) {
            c.op = Op::Quit;
        } else {
            return fail("unknown command '" + op + "'");
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

void InputScript::pad(const std::string& control, float value) {
    if (callbacks_.pad) callbacks_.pad(control, value);
}

bool InputScript::finished() const {
    return next_ >= commands_.size() && !waiting_ && !seeking_ && !tapUpDue_ && !keyUpDue_ &&
           padDue_.empty();
}

bool InputScript::usesPad() const {
    return std::any_of(commands_.begin(), commands_.end(), [](const Command& c) {
        return c.op == Op::Pad || c.op == Op::PadDown || c.op == Op::PadUp || c.op == Op::Stick;
    });
}

std::optional<Vec2> InputScript::findOnScreen(std::string_view name) {
    Scene* scene = Director::get().runningScene();
    if (!scene) return std::nullopt;
    const Size screen = Director::get().visibleSize();
    // Depth first; a hidden node hides what it holds.
    std::vector<Node*> open = {scene};
    while (!open.empty()) {
        Node* node = open.back();
        open.pop_back();
        if (!node->isVisible()) continue;
        if (node->name() == name) {
            const Size size = node->contentSize();
            const Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
            if (at.x >= 0 && at.y >= 0 && at.x <= screen.width && at.y <= screen.height) return at;
        }
        for (const auto& child : node->children()) open.push_back(child.get());
    }
    return std::nullopt;
}

void InputScript::advance(float dt) {
    Director& d = Director::get();
    // The second half of a tap or key press owns this frame.
    if (tapUpDue_ || keyUpDue_ || !padDue_.empty()) {
        if (tapUpDue_) d.queueTouch(TouchPhase::Ended, 0, tapPoint_);
        if (keyUpDue_) d.queueKey(keyDue_, false);
        if (!padDue_.empty()) pad(padDue_, 0);
        tapUpDue_ = keyUpDue_ = false;
        padDue_.clear();
        return;
    }
    if (seeking_) {
        const Command& c = commands_[next_ - 1];
        if (const auto at = findOnScreen(c.file)) {
            seeking_ = false;
            if (callbacks_.touched) callbacks_.touched();
            d.queueTouch(TouchPhase::Began, 0, *at);
            tapPoint_ = *at;
            tapUpDue_ = true;
            return;
        }
        waitLeft_ -= dt;
        if (waitLeft_ > 5e-7) return;
        seeking_ = false;
        next_ = commands_.size();
        if (callbacks_.fail) {
            char why[160];
            std::snprintf(why, sizeof why, "line %d: no '%s' on the screen within %g s", c.line,
                          c.file.c_str(), static_cast<double>(c.seconds));
            callbacks_.fail(why);
        }
        return;
    }
    if (waiting_) {
        waitLeft_ -= dt;
        // Half a microsecond of slack: frame times are floats.
        if (waitLeft_ > 5e-7) return;
        waiting_ = false;
    }
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        switch (c.op) {
            case Op::Wait:
                if (c.seconds <= 0) continue;
                waiting_ = true;
                waitLeft_ = c.seconds;
                return;
            case Op::Tap:
                if (callbacks_.touched) callbacks_.touched();
                d.queueTouch(TouchPhase::Began, 0, c.point);
                tapPoint_ = c.point;
                tapUpDue_ = true;
                return;
            case Op::Down:
                if (callbacks_.touched) callbacks_.touched();
                d.queueTouch(TouchPhase::Began, 0, c.point);
                return;
            case Op::Move:
                d.queueTouch(TouchPhase::Moved, 0, c.point);
                return;
            case Op::Up:
                d.queueTouch(TouchPhase::Ended, 0, c.point);
                return;
            case Op::Key:
                d.queueKey(c.key, true);
                keyDue_ = c.key;
                keyUpDue_ = true;
                return;
            case Op::KeyDown:
            case Op::KeyUp:
                d.queueKey(c.key, c.op == Op::KeyDown);
                return;
            case Op::Pad:
                pad(c.file, 1);
                padDue_ = c.file;
                return;
            case Op::PadDown:
            case Op::PadUp:
                pad(c.file, c.op == Op::PadDown ? 1 : 0);
                return;
            case Op::Stick:
                pad("leftx", c.point.x);
                pad("lefty", -c.point.y);
                return;
            case Op::TapNode:
                // Looked for from this frame on, one frame at a time.
                seeking_ = true;
                waitLeft_ = c.seconds;
                advance(0);
                return;
            case Op::Shot:
                if (callbacks_.shot) callbacks_.shot(c.file);
                break;
            case Op::Type:
                if (callbacks_.type) callbacks_.type(c.file);
                break;
            case Op::Background:
                if (callbacks_.background) callbacks_.background();
                break;
            case Op::Foreground:
                if (callbacks_.foreground) callbacks_.foreground();
                break;
            case Op::Quit:
                if (callbacks_.quit) callbacks_.quit();
                return;
        }
    }
}

}  // namespace engine
