#pragma once
// The analytics service: named events and payments. Nothing leaves the machine: every report goes
// to the debug log and is appended as one line to "analytics.log" in the writable folder.

#include <string>
#include <string_view>

namespace reef {

class Analytics {
  public:
    static constexpr std::string_view kFileName = "analytics.log";

    static Analytics& get();

    // A line "event <seconds since 1970> <name>".
    void event(std::string_view name);
    // A line "payment <seconds> account=<a> order=<o> amount=<n> currency=<c> type=<t>".
    void payment(std::string_view account, std::string_view orderId, double amount,
                 std::string_view currency, std::string_view paymentType);

  private:
    Analytics() = default;
    void append(const std::string& line);
};

}  // namespace reef
