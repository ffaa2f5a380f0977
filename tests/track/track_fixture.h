#pragma once
// A fresh writable folder per test with a movement-data archive written into it, and the
// class-level stores and shared flags the track code reads put back to empty.

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/static_func.h"
#include "engine/io/log.h"
#include "engine/res/files.h"
#include "track/fish_lineup.h"
#include "track/fish_script.h"
#include "track/fish_track.h"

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

// Joins lines with CR LF, the archive's line end.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

inline void clearTrackStores() {
    FishTrack::m_mapVcSmallTrackPoint.clear();
    FishTrack::m_mapVcBigTrackPoint.clear();
    FishTrack::m_mapVcTaskTrackPoint.clear();
    FishScript::m_mapVcScriptFrame.clear();
    FishScript::m_vecRandScriptID.clear();
    FishScript::m_vecRandScriptID2.clear();
    FishLineup::m_mapVCFishInLineup.clear();
}

class TrackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "reef_track_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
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
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void writeArchive(const Entries& entries) const { writeZip(dir_ / "mimi.zip", entries); }

    std::filesystem::path dir_;
};

}  // namespace reef::test
