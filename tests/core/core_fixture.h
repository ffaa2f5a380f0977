#pragma once
// A fresh writable folder and settings store for every test, and the shared-services state put
// back to its start values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/static_func.h"
#include "engine/io/audio.h"
#include "support/temp_record.h"

namespace reef::test {

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = makeTempFolder("reef_core");
        ASSERT_FALSE(dir_.empty());
        openRecord(dir_);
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
        closeRecord(dir_);
    }

    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    bool hasFile(const std::string& name) const {
        engine::Files::get().waitForSaves();
        return std::filesystem::exists(file(name));
    }

    // Raw bytes of a record file; empty when missing.
    std::string fileText(const std::string& name) const { return readFile(file(name)); }

    // Behind the game's back: no save of the file may still be on its way.
    void writeFile(const std::string& name, const std::string& bytes) const {
        engine::Files::get().waitForSaves();
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace reef::test
