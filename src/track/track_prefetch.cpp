#include "track/track_prefetch.h"

#include <filesystem>
#include <future>
#include <map>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/res/files.h"
#include "track/id_rows.h"
#include "track/track_archive.h"

namespace reef {
namespace {

namespace fs = std::filesystem;

// What the archive copy looked like when it was read: a result is only good for the same file.
struct Stamp {
    std::string path;
    std::uintmax_t size = 0;
    fs::file_time_type written;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const fs::path& path) {
    std::error_code ec;
    Stamp stamp{path.string(), fs::file_size(path, ec), {}};
    if (ec) return std::nullopt;
    stamp.written = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return stamp;
}

std::span<const int> storeIds(std::string_view store) {
    if (store == "small") return smallTrackIds();
    if (store == "big") return bigTrackIds();
    if (store == "task") return taskTrackIds();
    return {};
}

using Parsed = std::map<std::string, TrackFile, std::less<>>;

struct Pending {
    Stamp stamp;
    std::future<Parsed> parsed;
    std::optional<Parsed> ready;  // once the worker's result was collected
};

std::optional<Pending>& pending() {
    static std::optional<Pending> p;
    return p;
}

}  // namespace

void TrackPrefetch::start(const std::vector<std::string>& stores) {
    clear();
    const fs::path archive = TrackArchive::path();
    if (!archive.is_absolute()) return;
    const auto stamp = stampOf(archive);
    if (!stamp || stores.empty()) return;
    // The worker gets copies of the id rows: it must touch no shared state, and may still be
    // running while the program ends.
    std::vector<std::pair<std::string, std::vector<int>>> jobs;
    for (const auto& store : stores) {
        const auto ids = storeIds(store);
        if (!ids.empty()) jobs.emplace_back(store, std::vector<int>(ids.begin(), ids.end()));
    }
    auto work = [archive = archive.string(), jobs = std::move(jobs)] {
        Parsed parsed;
        for (const auto& [store, ids] : jobs) {
            const std::string entry = "track/" + store + "/" + store + ".dat";
            const auto text = engine::Files::get().tryReadZipMember(archive, entry);
            if (text) parsed.emplace(store, parseTrackFile(*text, ids));
        }
        return parsed;
    };
    pending() = Pending{*stamp, std::async(std::launch::async, std::move(work)), std::nullopt};
}

std::optional<TrackFile> TrackPrefetch::take(std::string_view store) {
    auto& p = pending();
    if (!p) return std::nullopt;
    if (!p->ready) p->ready = p->parsed.get();
    std::optional<TrackFile> file;
    const auto it = p->ready->find(store);
    // A copy replaced or damaged since the read is the store's own to read and report.
    if (it != p->ready->end() && stampOf(TrackArchive::path()) == p->stamp) {
        file = std::move(it->second);
    }
    if (it != p->ready->end()) p->ready->erase(it);
    if (p->ready->empty()) p.reset();
    return file;
}

void TrackPrefetch::clear() {
    auto& p = pending();
    if (p && !p->ready && p->parsed.valid()) p->parsed.wait();
    p.reset();
}

}  // namespace reef
