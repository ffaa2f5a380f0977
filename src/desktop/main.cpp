// Reefshot on the desktop: the configuration, the desktop host, every screen of the game, and the
// runtime that drives them.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/coin_journal.h"
#include "core/language.h"
#include "app/app_delegate.h"
#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/logo_layer.h"
#include "app/odds_report.h"
#include "desktop/desktop_config.h"
#include "desktop/desktop_host.h"
#include "engine/backend/runtime.h"
#include "online/host_bridge.h"
#include "online/server_address.h"
#include "rewards/review_link.h"
#include "shop/promo_code.h"
#include "shop/purchase_keeper.h"

namespace {

// The value of `--config FILE` on the command line, if any: the configuration is read before the
// runtime starts, so that a bad file stops the program before a window opens.
std::string configOption(int argc, char** argv) {
    // The loop stops one short of the end so that argv[i + 1] exists. A "--config" in last place
    // is ignored here, and the first of several wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--config") return argv[i + 1];
    return {};
}

// True for runs that only print help or the version. They skip the configuration file, so a bad
// one cannot get in their way and a missing one is not created.
bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--help" || a == "-h" || a == "--version") return true;
    }
    return false;
}

// `--print-odds [CAPTURE_TABLE [BOSS_TABLE]]`: the odds as JSON, without starting the game.
int printOdds(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) files.emplace_back(argv[i]);
    if (files.size() > 2) {
        std::fprintf(stderr, "reefshot: --print-odds takes at most a capture and a boss table\n");
        return 2;
    }
    std::string error;
    const auto report = reef::oddsReport(files, error);
    if (!report) {
        std::fprintf(stderr, "reefshot: %s\n", error.c_str());
        return 2;
    }
    std::fputs(report->c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--print-odds") return printOdds(argc, argv);
    reef::DesktopConfig config;
    if (!asksOnlyForText(argc, argv)) {
        const std::string given = configOption(argc, argv);
        std::string error;
        auto loaded = reef::DesktopConfig::load(
            given.empty() ? reef::DesktopConfig::defaultPath() : std::filesystem::path(given), error);
        if (!loaded) {
            std::fprintf(stderr, "reefshot: %s\n", error.c_str());
            return 2;
        }
        config = *loaded;
    }
    reef::ServerAddress::set(config.server);
    reef::PromoCode::set(config.promoCode);
    reef::ReviewLink::set(config.reviewUrl);

    std::string storeOption = config.store == "ask" ? "" : config.store;
    bool autoplay = false;
    engine::Runtime::Hooks hooks;
    hooks.version = "reefshot 0.1.0";
    hooks.icon = "desktop/reefshot-64.png";
    hooks.options = {
        {"--config", "FILE", "configuration file (default $XDG_CONFIG_HOME/reefshot/reefshot.conf)",
         [](const std::string&) { return true; }},
        {"--server", "URL",
         "game server address, http(s)://host[:port] (overrides the configuration)",
         [](const std::string& v) { return reef::ServerAddress::set(v); }},
        {"--store", "MODE", "how the sandbox store answers purchases: ask, approve or decline",
         [&storeOption](const std::string& v) {
             storeOption = v;
             return reef::DesktopHost::storeFor(false, v).has_value();
         }},
        {"--window-size", "WxH",
         "window size in pixels, 1280x720 say (headless: the screenshot size)",
         [](const std::string& v) {
             const auto size = reef::parseWindowSize(v);
             if (size) engine::Runtime::setWindowSize(size->first, size->second);
             return size.has_value();
         }},
        {"--lang", "en|zh", "play in English or Simplified Chinese for this run",
         [](const std::string& v) {
             const auto lang = reef::Languages::parse(v);
             if (lang) reef::Languages::setForRun(*lang);
             return lang.has_value();
         }},
        {"--autoplay", "",
         "a bot plays through hall and fishing (with --seed, the same run each time)",
         [&autoplay](const std::string&) { return autoplay = true; }},
    };
    // The language decides which pictures the splash prefetches.
    hooks.prepare = [] {
        reef::Languages::start();
        reef::LogoLayer::prefetchPictures();
    };
    hooks.firstScene = [&]() -> engine::Ptr<engine::Scene> {
        const auto& opt = engine::Runtime::options();
        reef::DesktopHost::Config host;
        host.store = *reef::DesktopHost::storeFor(opt.headless || !opt.script.empty(), storeOption);
        host.moreGamesUrl = config.moreGamesUrl;
        host.followUrl = config.followUrl;
        host.quit = [] { engine::Runtime::requestQuit(); };
        reef::HostBridge::setHost(std::make_unique<reef::DesktopHost>(std::move(host)));
        reef::PurchaseKeeper::install();
        auto first = reef::installGame()();
        if (autoplay) reef::Autoplay::start(opt.seed.value_or(1));
        return first;
    };
    // The state dump also carries the coin journal's totals by cause and the language played.
    hooks.stateOut = [] {
        std::string json = engine::Runtime::stateJson();
        json.resize(json.size() - 3);  // the closing "\n}\n"
        return json + ",\n  \"journal\": " + reef::CoinJournal::get().totalsJson() +
               ",\n  \"language\": \"" + reef::Languages::code(reef::Languages::current()) +
               "\"\n}\n";
    };
    hooks.background = reef::AppDelegate::applicationDidEnterBackground;
    hooks.foreground = reef::AppDelegate::applicationWillEnterForeground;
    return engine::Runtime::run(argc, argv, std::move(hooks));
}
