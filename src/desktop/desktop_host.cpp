#include "desktop/desktop_host.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "core/static_func.h"
#include "core/texts.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/io/log.h"
#include "engine/io/open_url.h"
#include "engine/io/random.h"
#include "engine/res/files.h"
#include "engine/ui/label.h"
#include "engine/ui/layer_color.h"
#include "engine/ui/menu.h"

namespace reef {

namespace {

// The length of a newly made number. One read from the file may have any length from 1 to
// kMaxDeviceDigits.
constexpr std::size_t kDeviceDigits = 16;
constexpr std::size_t kMaxDeviceDigits = 64;

struct StoreItem {
    const char* goods;  // its text key
    int yuan;
};

// What the game's shop sells under each purchase code.
constexpr std::array<StoreItem, 5> kStoreItems = {{
    {"host_goods_0", 4},
    {"host_goods_1", 8},
    {"host_goods_2", 20},
    {"host_goods_3", 10},
    {"host_goods_4", 20},
}};

bool isHexNumber(std::string_view s) {
    if (s.empty() || s.size() > kMaxDeviceDigits) return false;
    for (char c : s) {
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // can hold.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The result is a view into the caller's text, which must outlive it. Text of nothing but white
// space gives an empty view, which isHexNumber refuses.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A button picture: a coloured plate with its word in the middle.
engine::Ptr<engine::Node> plate(std::string_view word, engine::Color4B color) {
    auto p = engine::LayerColor::create(color, 180, 60);
    p->setCascadeColor(false);  // the word keeps its own colour
    auto label = engine::Label::create(word, "Arail", 28);
    label->setColor({255, 255, 255});
    label->setPosition(90, 30);
    p->addChild(label);
    return p;
}

}  // namespace

engine::Ptr<HostDialog> HostDialog::create(std::string_view question, std::string_view yes,
                                           std::string_view no, Answer answer) {
    auto dialog = engine::make<HostDialog>();
    dialog->setup(question, yes, no, std::move(answer));
    return dialog;
}

HostDialog* HostDialog::current() {
    engine::Scene* scene = engine::Director::get().runningScene();
    // Null when no scene runs, when no child has the tag, or when the tagged child is of another
    // type.
    return scene ? dynamic_cast<HostDialog*>(scene->getChildByTag(kTag)) : nullptr;
}

void HostDialog::setup(std::string_view question, std::string_view yes, std::string_view no,
                       Answer answer) {
    question_ = question;
    answer_ = std::move(answer);
    const engine::Size v = engine::Director::get().visibleSize();
    fillVisibleArea();

    addChild(engine::LayerColor::create({0, 0, 0, 140}));
    auto box = engine::LayerColor::create({20, 50, 90, 240}, 600, 260);
    box->setPosition(v.width / 2 - 300, v.height / 2 - 130);
    addChild(box);
    auto text =
        engine::Label::create(question, "Arail", 26, {560, 0}, engine::TextHAlignment::Center);
    text->setColor({255, 255, 255});
    text->setPosition(v.width / 2, v.height / 2 + 55);
    addChild(text);

    auto yesItem =
        engine::MenuItem::create(plate(yes, {40, 140, 60, 255}), plate(yes, {70, 190, 90, 255}),
                                 nullptr, [this](engine::MenuItem&) { this->answer(true); });
    yesItem->setPosition(v.width / 2 - 110, v.height / 2 - 60);
    auto noItem =
        engine::MenuItem::create(plate(no, {150, 50, 50, 255}), plate(no, {200, 80, 80, 255}),
                                 nullptr, [this](engine::MenuItem&) { this->answer(false); });
    noItem->setPosition(v.width / 2 + 110, v.height / 2 - 60);
    yes_ = yesItem.get();
    no_ = noItem.get();
    auto menu = engine::Menu::create({yesItem, noItem});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    auto touches = engine::TouchListener::create();
    touches->swallow = true;
    touches->modal = true;
    touches->onBegan = [](const engine::Touch&) { return true; };
    engine::Director::get().touches().addListener(touches, this);

    auto keys = engine::KeyListener::create();
    keys->swallow = true;
    keys->onReleased = [this](int code) {
        if (code == engine::kKeyBack) this->answer(false);
    };
    engine::Director::get().keys().addListener(keys, this);
}

void HostDialog::answer(bool yes) {
    // An empty answer_ means the question was already answered, so a second click or a back key
    // after a click does nothing.
    if (!answer_) return;
    Answer fn = std::move(answer_);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly for the
    // check above to work.
    answer_ = nullptr;
    engine::Ptr<HostDialog> keep(this);  // the callback may outlive our removal
    // The dialog leaves the scene before the callback runs, so a callback that asks something new
    // does not find this dialog through current().
    removeFromParent();
    fn(yes);
}

DesktopHost::DesktopHost(Config config) : config_(std::move(config)) {}

std::optional<DesktopHost::Store> DesktopHost::storeFor(bool automation,
                                                        std::string_view storeOption) {
    // With no setting the kind of run decides. An explicit "ask" therefore still asks in an
    // automated run.
    if (storeOption.empty()) return automation ? Store::Approve : Store::Ask;
    if (storeOption == "ask") return Store::Ask;
    if (storeOption == "approve") return Store::Approve;
    if (storeOption == "decline") return Store::Decline;
    return std::nullopt;
}

std::string DesktopHost::deviceNumber() {
    auto& files = engine::Files::get();
    const std::filesystem::path file = files.writableDir() / kDeviceFile;
    if (auto text = files.read(file.string())) {
        // The file is written with a newline at its end, which has to go before the digits are
        // checked. The view points into text, so the return below copies it.
        const std::string_view number = trimmed(*text);
        if (isHexNumber(number)) return std::string(number);
    }
    std::string number;
    // Each round adds four digits, padded with zeros: 0x2a becomes "002a". Four rounds make the 16
    // digits.
    while (number.size() < kDeviceDigits) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04lx",
                      static_cast<unsigned long>(engine::rand48() & 0xFFFF));
        number += digits;
    }
    // Behind the saves of the first start; a failure is logged when it comes.
    files.save(file, number + "\n");
    return number;
}

std::string DesktopHost::storeQuestion(int code) {
    const StoreItem& item = kStoreItems.at(static_cast<std::size_t>(code));
    return fillWords(text("host_store"), {text(item.goods), textWith("host_price", {item.yuan})});
}

void DesktopHost::startLoginWithType(int code) {
    // Codes 0 to 4 are the rows of kStoreItems. An unknown code is only logged, and the game gets
    // no callback for it.
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            purchase(code);
            break;
        case 33:
            openConfigured(config_.followUrl, "follow");
            break;
        case 34:
            HostBridge::returnDeviceNo(deviceNumber());
            break;
        case 98:
            openConfigured(config_.moreGamesUrl, "more games");
            break;
        case 99:
            askQuit();
            break;
        default:
            engine::log("host: operation %d is not offered", code);
            break;
    }
}

void DesktopHost::purchase(int code) {
    engine::log("host: purchase %d", code);
    if (config_.store != Store::Ask) {
        // The store answers at the next frame, as a real one answers later.
        const bool approve = config_.store == Store::Approve;
        engine::Director::get().post([approve, code] {
            if (approve)
                HostBridge::buSuccess(code);
            else
                HostBridge::buyFail();
        });
        return;
    }
    engine::Scene* scene = engine::Director::get().runningScene();
    if (!scene || HostDialog::current()) {
        engine::log("host: the store cannot ask now; purchase %d declined", code);
        HostBridge::buyFail();
        return;
    }
    auto dialog = HostDialog::create(storeQuestion(code), text("host_approve"),
                                     text("host_decline"), [code](bool yes) {
                                         if (yes)
                                             HostBridge::buSuccess(code);
                                         else
                                             HostBridge::buyFail();
                                     });
    scene->addChild(dialog, HostDialog::kZOrder, HostDialog::kTag);
}

void DesktopHost::openConfigured(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::log("host: no %s address configured", what);
        return;
    }
    engine::openUrl(url);
}

void DesktopHost::askQuit() {
    engine::Scene* scene = engine::Director::get().runningScene();
    if (!scene || HostDialog::current()) return;
    auto quit = config_.quit;
    auto dialog =
        HostDialog::create(text("host_quit"), text("host_yes"), text("host_no"), [quit](bool yes) {
            if (!yes) return;
            if (quit)
                quit();
            else
                engine::log("host: no way to end the run");
        });
    scene->addChild(dialog, HostDialog::kZOrder, HostDialog::kTag);
}

}  // namespace reef
