#pragma once
// Operator passwords: stored as a salted Argon2id hash (libsodium), checked in constant time.

#include <string>

namespace reefserver {

// The text to store for `password`; throws std::runtime_error when hashing cannot run.
std::string hashPassword(const std::string& password);
bool passwordMatches(const std::string& storedHash, const std::string& password);

// `bytes` random bytes as lower-case hex, from the system's secure source.
std::string randomToken(size_t bytes);

// What an operator name and password must be; an empty answer means acceptable.
std::string operatorNameProblem(const std::string& name);
std::string passwordProblem(const std::string& password);

}  // namespace reefserver
