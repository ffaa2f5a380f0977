#pragma once
// What the fixtures share about a test's own files: a fresh folder under the system's temporary
// one, the engine's writable folder and settings store pointed at it (a fresh player record), the
// generated package, and whole files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/coin_journal.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"

namespace reef::test {

// A fresh folder "<temp>/<prefix>_XXXXXX"; empty when none could be made.
inline std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) return {};
    return tmpl;
}

// Removes the folder and all in it; what cannot be removed is left.
inline void removeTempFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Makes `dir` the writable folder, with an empty settings store kept in it.
inline void openRecord(const std::filesystem::path& dir) {
    engine::Files::get().waitForSaves();
    engine::Files::get().setWritableDir(dir);
    CoinJournal::get().reset();
    auto& settings = engine::Settings::get();
    settings.clear();
    settings.open(dir / "settings.txt");
}

// Empties the settings store and removes the record's folder.
inline void closeRecord(const std::filesystem::path& dir) {
    engine::Files::get().waitForSaves();
    engine::Settings::get().clear();
    removeTempFolder(dir);
}

// The generated package ($REEFSHOT_PACKAGE); empty when it is not set.
inline std::filesystem::path packageDir() {
    const char* dir = std::getenv("REEFSHOT_PACKAGE");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// The bytes of a whole file on disk, once every save has reached it; empty when it is missing.
inline std::string readFile(const std::filesystem::path& path) {
    engine::Files::get().waitForSaves();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace reef::test
