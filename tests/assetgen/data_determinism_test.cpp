// Same inputs, same bytes: a second run of the generator writes a package identical to the one
// the build made, file for file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "data_package.h"

namespace reef::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    out.erase(".stamp");
    return out;
}

TEST(GeneratedPackage, SecondRunWritesTheSameBytes) {
    const char* bin = std::getenv("REEFSHOT_BIN");
    ASSERT_NE(bin, nullptr);
    ASSERT_FALSE(packageDir().empty());
    // REEFSHOT_BIN is <build>/src/reefshot; the generator is built beside it.
    const fs::path generator =
        fs::path(bin).parent_path().parent_path() / "tools/assetgen/assetgen";
    ASSERT_TRUE(fs::exists(generator)) << generator;

    std::string tmpl = (fs::temp_directory_path() / "reef_package_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path again = fs::path(tmpl) / "package";
    const std::string cmd =
        "'" + generator.string() + "' --out '" + again.string() + "' > '" + tmpl + "/log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(fs::path(tmpl) / "log");

    const auto first = filesUnder(packageDir());
    const auto second = filesUnder(again);
    EXPECT_EQ(first, second);
    ASSERT_TRUE(first.count("mimi.zip"));
    for (const auto& name : first) {
        if (!second.count(name)) continue;
        EXPECT_TRUE(readFile(packageDir() / name) == readFile(again / name)) << name << " differs";
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace reef::test
