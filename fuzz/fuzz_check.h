#pragma once
// Shared by the fuzz targets: a promise of the parser that fails stops the run like a crash does.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/io/log.h"

#define FUZZ_CHECK(cond)                                                                    \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

namespace fuzz {

inline std::string_view text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Parsers log what they reject; a log line per input would drown the fuzzer's own output.
inline void quietLog() { engine::setLogQuiet(true); }

}  // namespace fuzz

#include <unistd.h>

#include <filesystem>

namespace fuzz {

// A folder of this run alone for targets whose parser reads from or writes to a file; in memory
// when the system has /dev/shm, so that the flushes of a store cost little.
inline std::filesystem::path scratchDir() {
    const std::filesystem::path shm = "/dev/shm";
    const auto base =
        std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    auto dir = base / ("reefshot-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace fuzz
