#include "package/package.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "package/lang.h"

namespace assetgen {

Package::Package(std::filesystem::path root) : root_(std::move(root)) {}

namespace {

bool same_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string have{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return have == bytes;
}

}  // namespace

void Package::write(const std::string& given, std::string_view bytes) {
    const std::string rel = given.starts_with("zh/") ? given : lang_path(given);
    const auto path = root_ / rel;
    // A Chinese copy that draws no differently from the English file is left out: the game
    // falls back to the English one.
    if (rel.starts_with("zh/") && same_bytes(root_ / rel.substr(3), bytes)) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw GenerationError("cannot write " + rel);
}

void Package::note(std::string name, std::string kind, std::string where) {
    // The manifest lists what the game asks for by name; Chinese copies answer to the same names.
    if (current_lang() == Lang::Zh || where.starts_with("zh/")) return;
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
