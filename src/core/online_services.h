#pragma once
// The server requests and the host call that StaticFunc offers. Their implementation lives with
// the online code, which installs it at start-up (StaticFunc::setOnlineServices); core only knows
// this interface, so the lower layers never depend on the network code.

namespace reef {

class OnlineServices {
  public:
    virtual ~OnlineServices() = default;

    // Capture-probability table, answer fills StaticFunc's tables.
    virtual void load_gailv1() = 0;
    // Boss-room capture table.
    virtual void getBossPara() = 0;
    // Server time into StaticFunc::nowTime.
    virtual void getTime() = 0;
    // Announcement check.
    virtual void checkGG() = 0;
    // Account backup upload.
    virtual void baidu_update() = 0;
    // The host activity's startLoginWithType(code); StaticFunc::buy_item has stored the code.
    virtual void startLoginWithType(int code) = 0;
};

}  // namespace reef
