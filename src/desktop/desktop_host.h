#pragma once
// The desktop stand-in for the phone's host activity. Purchases go to a sandbox store that asks
// the player (or, in automation, answers as configured); the start-up call hands the game a
// device number kept in the writable folder; more games and follow open configured addresses;
// the back key on the title asks whether to quit.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/ui/menu_item.h"
#include "online/host_bridge.h"

namespace reef {

// A small question panel over everything, with two buttons. It swallows every touch; the back
// key answers no.
class HostDialog : public engine::Node {
  public:
    static constexpr int kTag = 9001;
    static constexpr int kZOrder = 20000;  // above every panel and busy indicator
    using Answer = std::function<void(bool yes)>;

    static engine::Ptr<HostDialog> create(std::string_view question, std::string_view yes,
                                          std::string_view no, Answer answer);
    // The dialog on the running scene, or null.
    static HostDialog* current();

    HostDialog() = default;

    const std::string& question() const { return question_; }
    engine::MenuItem* yesButton() const { return yes_; }
    engine::MenuItem* noButton() const { return no_; }
    // Removes the dialog, then reports the answer; later calls do nothing.
    void answer(bool yes);

  private:
    void setup(std::string_view question, std::string_view yes, std::string_view no, Answer answer);

    std::string question_;
    Answer answer_;
    engine::MenuItem* yes_ = nullptr;  // not owned: children of the dialog's menu
    engine::MenuItem* no_ = nullptr;
};

class DesktopHost : public Host {
  public:
    static constexpr std::string_view kDeviceFile = "device-id.txt";

    enum class Store {
        Ask,      // the sandbox store dialog asks the player
        Approve,  // automation: every purchase succeeds
        Decline,  // automation: every purchase fails
    };

    struct Config {
        Store store = Store::Ask;
        std::string moreGamesUrl;    // code 98; empty: nothing opens
        std::string followUrl;       // code 33; empty: nothing opens
        std::function<void()> quit;  // ends the run with status 0
    };

    explicit DesktopHost(Config config);

    void startLoginWithType(int code) override;

    // The store's behaviour for a run from its setting ("ask", "approve" or "decline", as the
    // configuration or --store gives it). Without one, a player is asked and automation (headless
    // or scripted) approves. Nullopt for any other value.
    static std::optional<Store> storeFor(bool automation, std::string_view storeOption);
    // The device number: the hex number in kDeviceFile of the writable folder, made at random
    // the first time (or when the file does not hold one) and kept there.
    static std::string deviceNumber();
    // "Sandbox store: buy <item> for <price>?" for purchase codes 0 to 4.
    static std::string storeQuestion(int code);

  private:
    void purchase(int code);
    void openConfigured(const std::string& url, const char* what);
    void askQuit();

    Config config_;
};

}  // namespace reef
