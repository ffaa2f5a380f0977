/*
 * Records events and payments as text lines, sent to the log and then stored in a local file.
 * event and payment each format a line and pass it to append, which rewrites the whole file with
 * that line at the end. Callers share one instance, which holds no data itself; without a writable
 * folder only the log output remains.
 */
#include "core/analytics.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/io/clock.h"
#include "engine/io/log.h"
#include "engine/res/files.h"

namespace reef {

Analytics& Analytics::get() {
    static Analytics instance;
    return instance;
}

void Analytics::event(std::string_view name) {
    // The length is passed along because a string_view need not end in a null character.
    engine::log("analytics event: %.*s", static_cast<int>(name.size()), name.data());
    append("event " + std::to_string(engine::nowSeconds()) + " " + std::string(name));
}

void Analytics::payment(std::string_view account, std::string_view orderId, double amount,
                        std::string_view currency, std::string_view paymentType) {
    char amountText[32];
    // %g drops trailing zeros, so 4.50 is written as 4.5.
    std::snprintf(amountText, sizeof amountText, "%g", amount);
    engine::log("analytics payment: %s %.*s", amountText, static_cast<int>(currency.size()),
                currency.data());
    append("payment " + std::to_string(engine::nowSeconds()) + " account=" + std::string(account) +
           " order=" + std::string(orderId) + " amount=" + amountText +
           " currency=" + std::string(currency) + " type=" + std::string(paymentType));
}

void Analytics::append(const std::string& line) {
    auto& files = engine::Files::get();
    if (files.writableDir().empty()) return;
    const auto path = std::filesystem::absolute(files.writableDir() / kFileName);
    // The log is small (a line per report); rewriting it through the atomic replace keeps the
    // earlier lines intact even if the game dies mid-write.
    std::string text = files.read(path.string()).value_or(std::string());
    // When there was nothing to read, text is empty and this becomes the first line.
    text += line;
    text += '\n';
    files.save(path, std::move(text));
}

}  // namespace reef
