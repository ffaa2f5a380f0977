#pragma once
// A fresh folder per test, removed afterwards, with helpers to put files in it. It also points the
// Files service at it (as package and writable folder) and restores the old folders afterwards,
// and starts the missing-resource record afresh so that each test sees its own reports.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/log.h"
#include "engine/res/files.h"

namespace enginetest {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rs-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        oldPackage_ = engine::Files::get().packageDir();
        oldWritable_ = engine::Files::get().writableDir();
        engine::Files::get().setPackageDir(path_ / "pkg");
        engine::Files::get().setWritableDir(path_ / "data");
        std::filesystem::create_directories(path_ / "pkg");
        engine::resetMissingResources();
    }
    ~TempDir() {
        engine::Files::get().waitForSaves();
        engine::Files::get().setPackageDir(oldPackage_);
        engine::Files::get().setWritableDir(oldWritable_);
        std::error_code ec;
        std::filesystem::permissions(path_ / "data", std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path pkg() const { return path_ / "pkg"; }
    std::filesystem::path data() const { return path_ / "data"; }

    // The disk itself, behind the game's back: every save reaches it first.
    static void write(const std::filesystem::path& file, std::string_view bytes) {
        engine::Files::get().waitForSaves();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string read(const std::filesystem::path& file) {
        engine::Files::get().waitForSaves();
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> list(const std::filesystem::path& dir) {
        engine::Files::get().waitForSaves();
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
    std::filesystem::path oldPackage_;
    std::filesystem::path oldWritable_;
};

// Collects log lines while alive, from any thread (saves fail on the save worker).
class LogCapture {
  public:
    LogCapture() {
        engine::setLogHook([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { engine::setLogHook(nullptr); }
    bool contains(std::string_view text) const {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace enginetest
