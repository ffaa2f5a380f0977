// Steps add frames to shared sheets from several threads; the packer sorts them, so a run on one
// thread must write the very package the build wrote with many.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data_package.h"
#include "engine/res/image.h"

namespace reef::test {
namespace {

namespace fs = std::filesystem;

TEST(Generator, OneThreadWritesTheSamePackageAsMany) {
    const fs::path generator = generatorBinary();
    ASSERT_FALSE(generator.empty());
    ASSERT_FALSE(packageDir().empty());
    ASSERT_TRUE(fs::exists(generator)) << generator;

    const fs::path tmp = makeTempFolder("reef_onethread");
    ASSERT_FALSE(tmp.empty());
    const fs::path out = tmp / "package";
    const std::string cmd = "'" + generator.string() + "' --threads 1 --out '" + out.string() +
                            "' > '" + (tmp / "log").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(tmp / "log");

    const auto built = filesUnder(packageDir());
    const auto again = filesUnder(out);
    EXPECT_EQ(built, again);
    for (const auto& name : built) {
        if (!again.count(name)) continue;
        EXPECT_TRUE(readFile(packageDir() / name) == readFile(out / name)) << name << " differs";
    }
    removeTempFolder(tmp);
}

// The review picture lies beside the package, not in it, and holds the pieces (a few rows of
// 2400-wide cells at least).
TEST(Generator, TheBuildWritesTheContactSheetBesideThePackage) {
    const char* bin = std::getenv("REEFSHOT_BIN");
    ASSERT_NE(bin, nullptr);
    const fs::path sheet = fs::path(bin).parent_path().parent_path() / "contact_sheet.png";
    ASSERT_TRUE(fs::exists(sheet)) << sheet;
    const auto img = engine::decodeImage(readFile(sheet));
    ASSERT_TRUE(img) << "the contact sheet does not decode";
    EXPECT_EQ(img->width, 2400);
    EXPECT_GT(img->height, 2000);
    EXPECT_FALSE(fs::exists(packageDir() / "contact_sheet.png"));
}

}  // namespace
}  // namespace reef::test
