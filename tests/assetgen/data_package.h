#pragma once
// Access to the generated package from the data tests: its folder, the engine pointed at it,
// and whole files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/res/files.h"

namespace reef::test {

inline std::filesystem::path packageDir() {
    const char* dir = std::getenv("REEFSHOT_PACKAGE");
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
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
