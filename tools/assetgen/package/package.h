#pragma once
// The package being written: files under one root, and the manifest of every name the game asks
// for. Generation steps run on several threads, so every member is safe to call concurrently.

#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct ManifestEntry {
    std::string name;   // the name the game asks for, e.g. "img/logo_title.zeq" or "fish_3_1.png"
    std::string kind;   // "picture", "frame", "sheet", "font", "particle", "sound", "music", "table", "archive", "shader"
    std::string where;  // the package file that holds it (a sheet for a frame, the file itself otherwise)
};

class Package {
public:
    explicit Package(std::filesystem::path root);

    // Writes `bytes` to root/rel (folders made as needed), under "zh/" while a step runs in
    // Chinese (see lang.h). Throws GenerationError on failure.
    void write(const std::string& rel, std::string_view bytes);
    void note(std::string name, std::string kind, std::string where);

    const std::filesystem::path& root() const { return root_; }
    // Sorted by name, so the manifest file is the same bytes on every run.
    std::vector<ManifestEntry> manifest() const;

private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::vector<ManifestEntry> entries_;
};

// A failed step: the message names the asset.
struct GenerationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Generation steps register themselves at start-up; main runs them all.
using StepFn = std::function<void(Package&)>;
struct StepRegistrar {
    StepRegistrar(const char* name, StepFn fn);
};
struct Step {
    std::string name;
    StepFn fn;
};
std::vector<Step>& steps();

}  // namespace assetgen

// Registers a generation step: ASSETGEN_STEP(fish) { ...uses `pkg`... }
#define ASSETGEN_STEP(id)                                                     \
    static void assetgen_step_##id(::assetgen::Package& pkg);                 \
    static ::assetgen::StepRegistrar assetgen_reg_##id(#id, assetgen_step_##id); \
    static void assetgen_step_##id(::assetgen::Package& pkg)
