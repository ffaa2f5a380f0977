#pragma once
// File access for the engine: the read-only package folder, the writable folder, whole-file reads,
// atomic replacement and bounded reads of zip members.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/res/save_queue.h"

namespace engine {

class Files {
  public:
    // Zip members above this size are refused rather than inflated.
    static constexpr std::size_t kMaxZipMember = 64u * 1024u * 1024u;

    static Files& get();

    void setPackageDir(const std::filesystem::path& dir);
    const std::filesystem::path& packageDir() const { return packageDir_; }
    // Created (with parents) if missing. Temporary files that writeAtomic calls of processes no
    // longer running left there are removed.
    void setWritableDir(const std::filesystem::path& dir);
    const std::filesystem::path& writableDir() const { return writableDir_; }

    // A subfolder of the package whose files stand in for the package's own under the same
    // names: the pictures and tables of the language being played ("zh"; empty for none).
    void setLanguageFolder(std::string folder) { languageFolder_ = std::move(folder); }
    const std::string& languageFolder() const { return languageFolder_; }
    // Whether the package's `folder` holds its own copy of the relative `name`.
    bool hasLanguageCopy(std::string_view name, std::string_view folder) const;

    // An absolute path is taken as it is; a relative name is looked up in the language folder,
    // the package folder, then the writable folder. Empty when the file does not exist.
    std::string fullPath(std::string_view name) const;
    bool exists(std::string_view name) const { return !fullPath(name).empty(); }
    // The whole file; nullopt when it is missing or cannot be read.
    std::optional<std::string> read(std::string_view name) const;
    // Its last `maxBytes` at most (the whole file when smaller), read from the disk: for files
    // that only grow by appends and may be too big to read whole.
    std::optional<std::string> readTail(const std::filesystem::path& path,
                                        std::size_t maxBytes) const;

    // Replaces the file so that a reader sees either the old or the new content, never a mix:
    // temporary file beside it, flush, fsync, rename, fsync of the folder. False and a log line
    // on failure; the old file is then untouched and no temporary file is left. Waits for every
    // earlier save first, and for this one.
    bool writeAtomic(const std::filesystem::path& path, std::string_view bytes);
    // Removes the file once every earlier save is on disk, the removal itself on disk too: true
    // when it is gone.
    bool removeAfterSaves(const std::filesystem::path& path);
    // The same replacement for the game's frequent saves, behind every earlier one, flushed by a
    // worker thread (see SaveQueue): returns at once, and reads here see the new content at once.
    // A failure is logged when it happens. `mergeable`: a later save of the file may replace
    // this one while it waits (see SaveQueue for when that is safe).
    void save(const std::filesystem::path& path, std::string bytes, bool mergeable = false);
    SaveQueue::Counts saveCounts() const { return saves_.counts(); }
    // Returns once every save asked for is on disk (or has failed).
    void waitForSaves();

    // One member of a zip archive (package name or path). nullopt and a log line when the archive
    // or member is missing or damaged, or the member is larger than kMaxZipMember.
    std::optional<std::string> readZipMember(std::string_view zipNameOrPath,
                                             std::string_view member) const;
    // The same read for a worker thread: logs nothing, and takes a full path only (the folders
    // are the game thread's). Whoever gets nullopt reads again with readZipMember to report it.
    std::optional<std::string> tryReadZipMember(std::string_view zipPath,
                                                std::string_view member) const;

  private:
    std::optional<std::string> zipMember(std::string_view zipNameOrPath, std::string_view member,
                                         bool report) const;

    // A regular file on disk, or one a queued save is about to create.
    bool present(const std::filesystem::path& p) const;

    std::filesystem::path packageDir_;
    std::string languageFolder_;
    std::filesystem::path writableDir_;
    SaveQueue saves_;
};

}  // namespace engine
