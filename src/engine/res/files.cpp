#include "engine/res/files.h"

#include <signal.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/io/log.h"
#include "engine/io/write_fault.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload turns a path that cannot be examined into false instead of an
    // exception.
    return fs::is_regular_file(p, ec);
}

struct ZipCloser {
    // These archives are only read, so discarding is enough to close and free them.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

Files& Files::get() {
    static Files files;
    return files;
}

void Files::setPackageDir(const fs::path& dir) { packageDir_ = dir; }

namespace {

// The pid in a temporary file name "<name>.tmp-<pid>-<n>" of writeAtomic; 0 for other names.
long tempFileOwner(const std::string& name) {
    // For "slot.dat.tmp-4211-3" the search lands on ".tmp-", the parse starts 5 characters later
    // and stops at the dash, giving 4211. "slot.dat.tmp-4211" has no dash after the digits and
    // gives 0.
    const auto at = name.rfind(".tmp-");
    if (at == std::string::npos) return 0;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + at + 5, &end, 10);
    return pid > 0 && *end == '-' ? pid : 0;
}

// A process killed in the middle of writeAtomic leaves its temporary file behind; without this
// every such kill would leave one more for good.
void removeStaleTempFiles(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const long pid = tempFileOwner(e.path().filename().string());
        // Our own pid may mark a save that is still being written.
        if (pid == 0 || pid == ::getpid()) continue;
        // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does
        // but belongs to another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // still alive
        std::error_code rm;
        if (e.is_regular_file(rm) && fs::remove(e.path(), rm))
            log("removed a temporary file left by an interrupted write: %s", e.path().c_str());
    }
}

}  // namespace

void Files::setWritableDir(const fs::path& dir) {
    writableDir_ = dir;
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log("cannot create writable folder %s: %s", dir.c_str(), ec.message().c_str());
    removeStaleTempFiles(dir);
}

std::string Files::fullPath(std::string_view name) const {
    if (name.empty()) return {};
    const fs::path p(name);
    if (p.is_absolute()) return present(p) ? p.string() : std::string();
    if (!languageFolder_.empty() && !packageDir_.empty()) {
        fs::path candidate = packageDir_ / languageFolder_ / p;
        if (present(candidate)) return candidate.string();
    }
    for (const fs::path* dir : {&packageDir_, &writableDir_}) {
        if (dir->empty()) continue;
        fs::path candidate = *dir / p;
        if (present(candidate)) return candidate.string();
    }
    return {};
}

bool Files::hasLanguageCopy(std::string_view name, std::string_view folder) const {
    if (packageDir_.empty() || folder.empty() || name.empty() || fs::path(name).is_absolute())
        return false;
    return isRegularFile(packageDir_ / folder / name);
}

// The queue is asked before the disk: in the other order, a save finishing between the two checks
// could be missed by both.
bool Files::present(const fs::path& p) const { return saves_.pending(p) || isRegularFile(p); }

std::optional<std::string> Files::read(std::string_view name) const {
    const std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    // Until a queued save is done, the disk may still hold the older content.
    if (auto queued = saves_.pending(path)) return queued;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        // A file that shrank after its size was taken is refused, not returned in part.
        if (in.gcount() != size) return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Files::readTail(const fs::path& path, std::size_t maxBytes) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    const std::streamoff from =
        std::max<std::streamoff>(0, size - static_cast<std::streamoff>(maxBytes));
    std::string bytes(static_cast<std::size_t>(size - from), '\0');
    in.seekg(from);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool Files::writeAtomic(const fs::path& path, std::string_view bytes) {
    return saves_.saveAndWait(path, std::string(bytes));
}

bool Files::removeAfterSaves(const fs::path& path) {
    saves_.waitForAll();
    return SaveQueue::remove(path);
}

void Files::save(const fs::path& path, std::string bytes, bool mergeable) {
    saves_.save(path, std::move(bytes), mergeable);
}

void Files::waitForSaves() { saves_.waitForAll(); }

std::optional<std::string> Files::readZipMember(std::string_view zipNameOrPath,
                                                std::string_view member) const {
    return zipMember(zipNameOrPath, member, true);
}

std::optional<std::string> Files::tryReadZipMember(std::string_view zipPath,
                                                   std::string_view member) const {
    if (!fs::path(zipPath).is_absolute()) return std::nullopt;
    return zipMember(zipPath, member, false);
}

std::optional<std::string> Files::zipMember(std::string_view zipNameOrPath, std::string_view member,
                                            bool report) const {
    const std::string zipPath = fullPath(zipNameOrPath);
    // libzip reads the file itself: a copy still being saved must be on disk first.
    if (!zipPath.empty() && saves_.pending(zipPath)) saves_.waitForAll();
    const std::string label = std::string(zipNameOrPath) + ":" + std::string(member);
    if (zipPath.empty()) {
        if (report) missingResource(zipNameOrPath);
        return std::nullopt;
    }
    int err = 0;
    // ZIP_CHECKCONS makes libzip run extra consistency checks on opening and refuse an archive
    // that fails them.
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        if (report) log("zip error: %s: %s", zipPath.c_str(), zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return std::nullopt;
    }
    const std::string memberName(member);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive.get(), memberName.c_str(), 0, &st) != 0) {
        if (report) missingResource(label);
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so a header cannot ask for more than 64 MiB; a
    // member of exactly that size passes.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxZipMember) {
        if (report) log("zip error: %s: member too large", label.c_str());
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), st.index, 0));
    if (!file) {
        if (report) log("zip error: %s: %s", label.c_str(), zip_strerror(archive.get()));
        return std::nullopt;
    }
    // Read one byte past the stated size: a member that inflates to more than its header says
    // is damaged, and reading to the end makes libzip check the CRC.
    std::string bytes(static_cast<std::size_t>(st.size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        // At this point got is at most st.size, so there is room for at least one byte and a
        // result of 0 means the end. For a stated size of 10 the buffer has 11 bytes: a correct
        // member gives 10 and then 0, an oversized one fills the eleventh and is refused below.
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (report) log("zip error: %s: %s", label.c_str(), zip_file_strerror(file.get()));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > st.size) {
            if (report) log("zip error: %s: member larger than stated", label.c_str());
            return std::nullopt;
        }
    }
    if (got != st.size) {
        if (report) log("zip error: %s: member shorter than stated", label.c_str());
        return std::nullopt;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace engine
