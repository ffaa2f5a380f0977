/*
 * Carries operation codes out to the installed Host and turns its callbacks into game events or a
 * settings write. Callbacks go through onGameThread, which runs the work at once on the game
 * thread and posts it to the Director from another one. setHost has to be called on the game
 * thread before the host starts calling back.
 */
#include "online/host_bridge.h"

#include <functional>
#include <thread>

#include "core/static_func.h"
#include "engine/core/director.h"
#include "engine/io/log.h"

namespace reef {
namespace {

struct BridgeState {
    std::unique_ptr<Host> host;
    std::thread::id gameThread = std::this_thread::get_id();
};

BridgeState& state() {
    // Built on first use, so until setHost runs, the thread that first gets here counts as the
    // game thread.
    static BridgeState s;
    return s;
}

void onGameThread(std::function<void()> fn) {
    if (std::this_thread::get_id() == state().gameThread) fn();
    else engine::Director::get().post(std::move(fn));
}

void dispatchBuyResult(std::string payload) {
    // The closure owns the text, because a posted call runs after this function has returned.
    onGameThread([payload = std::move(payload)] {
        engine::Director::get().events().dispatch("BUYRESULT", payload);
    });
}

}  // namespace

void HostBridge::setHost(std::unique_ptr<Host> host) {
    state().host = std::move(host);
    state().gameThread = std::this_thread::get_id();
}

void HostBridge::startLoginWithType(int code) {
    if (state().host) state().host->startLoginWithType(code);
    else engine::log("host: no handler for operation %d", code);
}

void HostBridge::buySuccess() {
    onGameThread([] {
        // item_index is read inside the closure, so on the game thread and at the moment of
        // dispatch.
        engine::Director::get().events().dispatch("BUYRESULT", std::to_string(StaticFunc::item_index));
    });
}

void HostBridge::buSuccess(int code) { dispatchBuyResult(std::to_string(code)); }

void HostBridge::buyFail() { dispatchBuyResult("-1"); }

void HostBridge::returnDeviceNo(std::string deviceNo) {
    onGameThread([deviceNo = std::move(deviceNo)] { StaticFunc::initDeviceNo(deviceNo); });
}

}  // namespace reef
