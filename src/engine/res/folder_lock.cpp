#include "engine/res/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<FolderLock> FolderLock::take(const std::filesystem::path& dir, std::string& error) {
    // The folder itself carries the lock: no lock file to show up among the player's files, and
    // two names of one folder (a symbolic link) are still one lock.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + dir.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK ? "another copy is already running on " + dir.string()
                                   : "cannot lock " + dir.string() + ": " + std::strerror(err);
        return std::nullopt;
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
