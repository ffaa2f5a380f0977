#pragma once
// The bridge to the host: one outgoing call (startLoginWithType) and the four entry points the
// host calls back. The host may call from its own thread; events and settings writes are then
// handed to the game thread and happen at the next frame.

#include <memory>
#include <string>
#include <string_view>

namespace reef {

// What the platform around the game does with an operation code: purchases 0 to 4, follow 33,
// start-up 34, more games 98, back key on the title 99.
class Host {
  public:
    virtual ~Host() = default;
    virtual void startLoginWithType(int code) = 0;
};

class HostBridge {
  public:
    // Installs the host (none: calls are dropped, as when the host method does not exist) and
    // takes the calling thread as the game thread.
    static void setHost(std::unique_ptr<Host> host);
    static void startLoginWithType(int code);

    // Entry points of the host.
    static void buySuccess();                           // "BUYRESULT" with item_index
    static void buSuccess(int code);                    // "BUYRESULT" with code
    static void buyFail();                              // "BUYRESULT" with "-1"
    static void returnDeviceNo(std::string deviceNo);  // setting "DeviceNo", flushed
};

}  // namespace reef
