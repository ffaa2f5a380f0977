// Same inputs, same bytes: a second run of the generator writes a package identical to the one
// the build made, file for file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data_package.h"

namespace reef::test {
namespace {

namespace fs = std::filesystem;

TEST(GeneratedPackage, SecondRunWritesTheSameBytes) {
    const fs::path generator = generatorBinary();
    ASSERT_FALSE(generator.empty());
    ASSERT_FALSE(packageDir().empty());
    ASSERT_TRUE(fs::exists(generator)) << generator;

    const fs::path tmp = makeTempFolder("reef_package");
    ASSERT_FALSE(tmp.empty());
    const fs::path again = tmp / "package";
    const std::string cmd = "'" + generator.string() + "' --out '" + again.string() + "' > '" +
                            (tmp / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(tmp / "log");

    const auto first = filesUnder(packageDir());
    const auto second = filesUnder(again);
    EXPECT_EQ(first, second);
    ASSERT_TRUE(first.count("mimi.zip"));
    for (const auto& name : first) {
        if (!second.count(name)) continue;
        EXPECT_TRUE(readFile(packageDir() / name) == readFile(again / name)) << name << " differs";
    }
    removeTempFolder(tmp);
}

}  // namespace
}  // namespace reef::test
