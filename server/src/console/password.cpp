/*
 * Wraps libsodium for password hashing and random tokens, and checks the form of new operator
 * names and passwords. Each function that uses the library starts it first, so callers need no
 * setup step.
 */
#include "console/password.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace reefserver {
namespace {

void startSodium() {
    // Repeated calls are harmless: sodium_init returns 1 once it is already running, and only a
    // negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

std::string hashPassword(const std::string& password) {
    startSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool passwordMatches(const std::string& storedHash, const std::string& password) {
    startSodium();
    // The salt and cost settings are read from the stored text, so hashes made under older limits
    // still verify after the limits change.
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken(size_t bytes) {
    startSodium();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // The extra character holds the terminator sodium_bin2hex writes, removed below: 32 bytes need
    // 65 characters and return 64.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

std::string operatorNameProblem(const std::string& name) {
    if (name.empty() || name.size() > 32) return "an operator name has 1 to 32 characters";
    // Unsigned, because isalnum is undefined for negative char values.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-')
            return "an operator name holds only letters, digits, '_', '.' and '-'";
    return "";
}

std::string passwordProblem(const std::string& password) {
    if (password.size() < 10) return "a password has at least 10 characters";
    if (password.size() > 256) return "a password has at most 256 characters";
    return "";
}

}  // namespace reefserver
