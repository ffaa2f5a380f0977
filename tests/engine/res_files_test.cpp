/*
 * Checks how files are found by name, replaced on disk and read out of zip archives. Each test
 * makes a TempDir, whose package and writable folders the shared Files object then searches
 * without further set-up here. makeZip writes real archives with libzip, which are read back
 * whole, damaged on purpose or filled up to the size limit. Throughout, nullopt means that nothing
 * could be read, while an empty string is the valid content of an empty file or member.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include "engine/res/files.h"
#include "res_temp_dir.h"

using engine::Files;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// Builds an archive with libzip; members are (name, bytes), deflated.
void makeZip(const std::filesystem::path& path,
             const std::vector<std::pair<std::string, std::string>>& members) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // A failed ASSERT in a helper returns from the helper only; the calling test carries on and is
    // marked as failed.
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : members) {
        // The last argument 0 tells libzip not to free the buffer. It reads the bytes only in
        // zip_close, so the members must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        // The index is signed because -1 reports failure, so it is checked before the cast to
        // unsigned below.
        ASSERT_GE(index, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // libzip writes the archive here; until the close succeeds there is no finished file to read.
    ASSERT_EQ(zip_close(z), 0);
}

TEST(Files, SearchesPackageThenWritableFolder) {
    TempDir dir;
    TempDir::write(dir.pkg() / "both.txt", "package");
    TempDir::write(dir.data() / "both.txt", "writable");
    TempDir::write(dir.data() / "only_data.txt", "data");
    // The explicit length keeps the zero byte. Built from the bare literal, the string would end
    // after "a" and test nothing binary.
    TempDir::write(dir.pkg() / "sub/x.bin", std::string("a\0b", 3));
    Files& f = Files::get();
    // The name exists in both folders, and the package copy wins.
    EXPECT_EQ(f.read("both.txt"), "package");
    EXPECT_EQ(f.read("only_data.txt"), "data");
    EXPECT_EQ(f.read("sub/x.bin"), std::string("a\0b", 3));
    EXPECT_EQ(f.fullPath("sub/x.bin"), (dir.pkg() / "sub/x.bin").string());
    // An absolute path is used as it stands, without searching the folders.
    const std::string abs = (dir.data() / "only_data.txt").string();
    EXPECT_EQ(f.fullPath(abs), abs);
    EXPECT_EQ(f.read(abs), "data");
    // "sub" does exist in the package, but a folder must count as missing just like an unknown
    // name.
    for (const char* missing : {"nope.txt", "", "sub", "/no/such/file"}) {
        EXPECT_FALSE(f.exists(missing)) << missing;
        EXPECT_EQ(f.read(missing), std::nullopt) << missing;
    }
    TempDir::write(dir.pkg() / "empty.txt", "");
    EXPECT_EQ(f.read("empty.txt"), "");
}

TEST(Files, WritableFolderIsCreated) {
    TempDir dir;
    Files::get().setWritableDir(dir.path() / "a/b/c");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a/b/c"));
}

TEST(Files, AtomicWriteReplacesContent) {
    TempDir dir;
    const auto file = dir.data() / "gameMoney.txt";
    ASSERT_TRUE(Files::get().writeAtomic(file, "100"));
    ASSERT_TRUE(Files::get().writeAtomic(file, "25"));
    // The second text is shorter on purpose: writing over the old one in place would leave "250".
    EXPECT_EQ(TempDir::read(file), "25");
    // The listing shows that no helper file stays behind next to the target.
    EXPECT_EQ(TempDir::list(dir.data()), std::vector<std::string>{"gameMoney.txt"});
    LogCapture logs;
    // writeAtomic does not create missing parent folders; it returns false and logs the failure.
    EXPECT_FALSE(Files::get().writeAtomic(dir.path() / "no/such/folder/f.txt", "x"));
    EXPECT_TRUE(logs.contains("write failed"));
}

TEST(Zip, ReadsMembersOfATestArchive) {
    TempDir dir;
    std::string big(300000, '\0');
    // The pattern runs through the values 0 to 250, so the member holds zero bytes and bytes
    // outside ASCII.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    makeZip(dir.pkg() / "mimi.zip",
            {{"track/1.txt", "1,2\r\n3,4\r\n"}, {"big.bin", big}, {"empty", ""}});
    Files& f = Files::get();
    EXPECT_EQ(f.readZipMember("mimi.zip", "track/1.txt"), "1,2\r\n3,4\r\n");
    EXPECT_EQ(f.readZipMember("mimi.zip", "big.bin"), big);
    // The archive itself may also be named by an absolute path.
    EXPECT_EQ(f.readZipMember((dir.pkg() / "mimi.zip").string(), "empty"), "");

    const int before = engine::missingResourceCount();
    EXPECT_EQ(f.readZipMember("mimi.zip", "nope"), std::nullopt);
    EXPECT_EQ(f.readZipMember("absent.zip", "track/1.txt"), std::nullopt);
    // A missing member and a missing archive each count as one missing resource.
    EXPECT_EQ(engine::missingResourceCount(), before + 2);
}

TEST(Zip, DamagedArchivesGiveNothing) {
    TempDir dir;
    std::string payload(200000, 'x');
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * i) % 253);
    const auto good = dir.pkg() / "good.zip";
    makeZip(good, {{"m", payload}});
    const std::string bytes = TempDir::read(good);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = bytes;
    // XOR with a nonzero value is certain to change the byte, so this copy really differs from the
    // good archive.
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x55);
    // The end record of a zip without a comment is 22 bytes long, so cutting 22 bytes removes
    // exactly the part that points to the central directory.
    const std::vector<Case> cases = {
        {"not a zip", "this is not an archive at all"},
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"no central directory", bytes.substr(0, bytes.size() - 22)},
        {"flipped byte in the data", flipped},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir::write(dir.pkg() / "bad.zip", c.bytes);
        // A fresh capture for each case, so the check below cannot pass on messages from an
        // earlier one.
        LogCapture logs;
        EXPECT_EQ(Files::get().readZipMember("bad.zip", "m"), std::nullopt);
        EXPECT_FALSE(logs.lines().empty());
    }
}

TEST(Zip, RefusesMembersAbove64MiB) {
    TempDir dir;
    // One byte over the limit and exactly at it, which pins the limit as inclusive. Repeated
    // letters pack very small, so it is the unpacked size that counts.
    const std::string huge(Files::kMaxZipMember + 1, 'z');
    const std::string limit(Files::kMaxZipMember, 'z');
    makeZip(dir.pkg() / "huge.zip", {{"huge", huge}, {"limit", limit}});
    LogCapture logs;
    EXPECT_EQ(Files::get().readZipMember("huge.zip", "huge"), std::nullopt);
    EXPECT_TRUE(logs.contains("too large"));
    const auto atLimit = Files::get().readZipMember("huge.zip", "limit");
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->size(), Files::kMaxZipMember);
}

}  // namespace
