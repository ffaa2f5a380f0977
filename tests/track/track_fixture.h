#pragma once
// A fresh writable folder per test with a movement-data archive written into it, and the
// class-level stores and shared flags the track code reads put back to empty.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/static_func.h"
#include "engine/io/log.h"
#include "engine/res/files.h"
#include "support/temp_record.h"
#include "support/track_stores.h"

namespace reef::test {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive holding the given entries.
inline void writeZip(const std::filesystem::path& path, const Entries& entries) {
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(zip, nullptr) << "zip_open " << err;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE), 0) << zip_strerror(zip);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// `good` with a few random edits: bytes overwritten or runs inserted, all drawn from `alphabet`.
inline std::string damagedCopy(const std::string& good, const std::string& alphabet,
                               std::mt19937& rng) {
    std::string bytes = good;
    for (int e = 0; e < 1 + static_cast<int>(rng() % 6); ++e) {
        const std::size_t at = rng() % bytes.size();
        if (rng() % 2) {
            bytes[at] = alphabet[rng() % alphabet.size()];
        } else {
            bytes.insert(at, std::string(1 + rng() % 40, alphabet[rng() % alphabet.size()]));
        }
    }
    return bytes;
}

// Joins lines with CR LF, the archive's line end.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

class TrackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = makeTempFolder("reef_track");
        ASSERT_FALSE(dir_.empty());
        engine::Files::get().setWritableDir(dir_);
        engine::setLogQuiet(true);
        clearTrackStores();
        StaticFunc::isJiaSu = false;
        StaticFunc::isYuZhen = false;
    }

    void TearDown() override {
        clearTrackStores();
        StaticFunc::isJiaSu = false;
        StaticFunc::isYuZhen = false;
        engine::setLogQuiet(false);
        removeTempFolder(dir_);
    }

    void writeArchive(const Entries& entries) const { writeZip(dir_ / "mimi.zip", entries); }

    std::filesystem::path dir_;
};

}  // namespace reef::test
