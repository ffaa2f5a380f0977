#pragma once
// Access to the generated package from the data tests: its folder (support/temp_record.h), the
// engine pointed at it, the generator that wrote it, and the files in a package.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/res/files.h"
#include "support/temp_record.h"

namespace reef::test {

// The generator, built beside the game: REEFSHOT_BIN is <build>/src/reefshot. Empty when
// REEFSHOT_BIN is not set.
inline std::filesystem::path generatorBinary() {
    const char* bin = std::getenv("REEFSHOT_BIN");
    if (!bin) return {};
    return std::filesystem::path(bin).parent_path().parent_path() / "tools/assetgen/assetgen";
}

// The regular files below `root`, relative to it, without the build's stamp.
inline std::set<std::string> filesUnder(const std::filesystem::path& root) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.insert(std::filesystem::relative(e.path(), root).generic_string());
    out.erase(".stamp");
    return out;
}

// Points the engine's package folder at the generated package.
class PackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(packageDir().empty()) << "REEFSHOT_PACKAGE is not set";
        ASSERT_TRUE(std::filesystem::is_directory(packageDir())) << packageDir();
        engine::Files::get().setPackageDir(packageDir());
    }
};

}  // namespace reef::test
