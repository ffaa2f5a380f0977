#pragma once
// The two store engines for tests that run one table of cases on each: a SQLite file in a
// temporary folder, or a fresh database on one PostgreSQL server started for the whole run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/postgres_instance.h"

namespace testsupport {

enum class Engine { Sqlite, Postgres };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

inline PostgresInstance& sharedPostgres() {
    static PostgresInstance instance;
    return instance;
}

// A fixture whose target() is an empty store of the test's engine.
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("reefengine-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::string target_;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        if (GetParam() == Engine::Sqlite) {
            target_ = (dir / "server.db").string();
        } else {
            PostgresInstance& pg = sharedPostgres();
            ASSERT_TRUE(pg.ok()) << pg.error();
            target_ = pg.freshDatabase();
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    const std::string& target() const { return target_; }
};

}  // namespace testsupport
