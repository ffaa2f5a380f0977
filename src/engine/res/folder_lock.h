#pragma once
// An exclusive hold on a folder for as long as the object lives: two processes never hold the
// same folder at once. The kernel drops the hold when the process ends, however it ends, so a
// crash or a kill never leaves a stale lock behind.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FolderLock {
  public:
    // nullopt with `error` set when another process holds the folder or it cannot be opened.
    static std::optional<FolderLock> take(const std::filesystem::path& dir, std::string& error);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;  // the open folder that carries the lock
};

}  // namespace engine
