/*
 * Writes files below a root folder and collects manifest entries while steps run in parallel.
 * Registrars fill the step list during static initialisation, before main reads it. Only the entry
 * list is locked; file writes share just the root path.
 */
#include "package/package.h"

#include <algorithm>
#include <fstream>

namespace assetgen {

Package::Package(std::filesystem::path root) : root_(std::move(root)) {}

void Package::write(const std::string& rel, std::string_view bytes) {
    const auto path = root_ / rel;
    // A folder error is not reported here; opening the file then fails and the check after close
    // throws.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes buffered bytes, so a late write error also reaches the check.
    out.close();
    if (!out) throw GenerationError("cannot write " + rel);
}

void Package::note(std::string name, std::string kind, std::string where) {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(name), std::move(kind), std::move(where)});
}

std::vector<ManifestEntry> Package::manifest() const {
    std::lock_guard lock(mutex_);
    // Sorts a copy, leaving the entries in arrival order.
    auto sorted = entries_;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.name != b.name ? a.name < b.name : a.where < b.where;
    });
    return sorted;
}

std::vector<Step>& steps() {
    // A function-local static is built on first use, so registrars in any source file can run
    // first.
    static std::vector<Step> all;
    return all;
}

StepRegistrar::StepRegistrar(const char* name, StepFn fn) { steps().push_back({name, std::move(fn)}); }

}  // namespace assetgen
