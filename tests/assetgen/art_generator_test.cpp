// Steps add frames to shared sheets from several threads; the packer sorts them, so a run on one
// thread must write the very package the build wrote with many.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "data_package.h"
#include "engine/res/image.h"

namespace reef::test {
namespace {

namespace fs = std::filesystem;

TEST(Generator, OneThreadWritesTheSamePackageAsMany) {
    const char* bin = std::getenv("REEFSHOT_BIN");
    ASSERT_NE(bin, nullptr);
    ASSERT_FALSE(packageDir().empty());
    const fs::path generator =
        fs::path(bin).parent_path().parent_path() / "tools/assetgen/assetgen";
    ASSERT_TRUE(fs::exists(generator)) << generator;

    std::string tmpl = (fs::temp_directory_path() / "reef_onethread_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path out = fs::path(tmpl) / "package";
    const std::string cmd = "'" + generator.string() + "' --threads 1 --out '" + out.string() +
                            "' > '" + tmpl + "/log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(fs::path(tmpl) / "log");

    std::set<std::string> built, again;
    for (const auto& e : fs::recursive_directory_iterator(packageDir()))
        if (e.is_regular_file())
            built.insert(fs::relative(e.path(), packageDir()).generic_string());
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) again.insert(fs::relative(e.path(), out).generic_string());
    built.erase(".stamp");
    EXPECT_EQ(built, again);
    for (const auto& name : built) {
        if (!again.count(name)) continue;
        EXPECT_TRUE(readFile(packageDir() / name) == readFile(out / name)) << name << " differs";
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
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
