#pragma once
// A fresh writable folder and settings store for every test, and the shared-services state put
// back to its start values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/static_func.h"
#include "engine/io/audio.h"
#include "engine/res/files.h"
#include "engine/res/settings.h"

namespace reef::test {

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "reef_core_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::Files::get().setWritableDir(dir_);
        auto& settings = engine::Settings::get();
        settings.clear();
        settings.open(dir_ / "settings.txt");
        engine::Audio::get().init(true);
        engine::Audio::get().stopMusic();
        engine::Audio::get().clearPlayedEffects();
        StaticFunc::resume();
        StaticFunc::sceneLowPao = 0;
        StaticFunc::sceneHighPao = 0;
        StaticFunc::cFishGailv1 = StaticFunc::kBuiltinGailv;
        StaticFunc::bossGalvT.fill(StaticFunc::kDefaultBossChance);
        StaticFunc::setOnlineServices(nullptr);
    }

    void TearDown() override {
        StaticFunc::setOnlineServices(nullptr);
        engine::Settings::get().clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    bool hasFile(const std::string& name) const { return std::filesystem::exists(file(name)); }

    // Raw bytes of a record file; empty when missing.
    std::string fileText(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace reef::test
