#include "online/game_server.h"

#include <memory>

#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/http.h"
#include "engine/io/log.h"
#include "online/host_bridge.h"
#include "online/server_address.h"
#include "online/server_answers.h"

namespace reef {
namespace {

// Every handler first needs an answer that the client reports as successful.
bool usable(const engine::HttpResponse& r) {
    // Every answer, failed ones too (with no server configured, every request): not for stderr.
    engine::debugLog("HTTP Status Code: %d, tag = %s", r.status, r.tag.c_str());
    return r.ok;
}

}  // namespace

void GameServer::load_gailv1() {
    engine::Http::get().get(ServerAddress::url("/wopa/jidi/v1.0.0/gailv.php"), "",
                            [](const engine::HttpResponse& r) {
                                if (usable(r)) applyGailvAnswer(r.body);
                            });
}

void GameServer::getBossPara() {
    engine::Http::get().get(ServerAddress::url("/wopa/jidi/v1.0.0/boss_para.php"), "",
                            [](const engine::HttpResponse& r) {
                                if (usable(r)) applyBossAnswer(r.body);
                            });
}

void GameServer::getTime() {
    engine::Http::get().get(ServerAddress::url("/time.php"), "", [](const engine::HttpResponse& r) {
        if (!usable(r)) return;
        // The time has to be stored before the event goes out, because listeners that react to it
        // read nowTime.
        StaticFunc::nowTime = parseTimeAnswer(r.body);
        // Whoever decided on the device clock decides again on the trusted one.
        engine::Director::get().events().dispatch("SERVERTIME");
    });
}

void GameServer::checkGG() {
    engine::Http::get().get(ServerAddress::url("/wopa/jidi/v1.0.0/gonggao.php"), "",
                            [](const engine::HttpResponse& r) {
                                if (usable(r)) applyAnnouncement(r.body);
                            });
}

void GameServer::baidu_update() {
    // The form is a snapshot taken at the call; changes made while the request is under way wait
    // for the next backup.
    const std::string body = backupForm();
    engine::debugLog("tmpData flag : %s", body.c_str());
    engine::Http::get().post(ServerAddress::url("/wopa/jidi/v1.0.0/update_acount.php"), body, "",
                             [](const engine::HttpResponse& r) {
                                 // The answer is only logged, and through loggableAnswer, since
                                 // the body is outside text of unknown length.
                                 if (usable(r))
                                     engine::log("update data : %s", loggableAnswer(r.body).c_str());
                             });
}

void GameServer::startLoginWithType(int code) { HostBridge::startLoginWithType(code); }

// StaticFunc takes ownership of the new object and the rest of the game reaches it through the
// OnlineServices interface.
void GameServer::install() { StaticFunc::setOnlineServices(std::make_unique<GameServer>()); }

}  // namespace reef
