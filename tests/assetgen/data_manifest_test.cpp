// Every data entry of the manifest (particle files, sounds, tunes, tables, the archive and its
// members, shader sources) names a package file that loads the way the game loads it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_package.h"
#include "engine/res/files.h"
#include "engine/res/image.h"
#include "engine/res/plist.h"

namespace reef::test {
namespace {

struct Entry {
    std::string name, kind, where;
};

// Cuts each line at its first two tabs, so "a\tsound\tb.mp3" becomes name "a", kind "sound" and
// where "b.mp3". A line with no tab at all is dropped too: a + 1 then wraps to 0 and the second
// search also finds nothing.
std::vector<Entry> manifest() {
    std::vector<Entry> out;
    std::istringstream in(readFile(packageDir() / "manifest.tsv"));
    for (std::string line; std::getline(in, line);) {
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        out.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return out;
}

class DataManifest : public PackageTest {
  protected:
    // The mixer has to be open before a chunk is loaded, because Mix_LoadWAV converts to the
    // format of the open device.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_F(DataManifest, EveryDataEntryLoads) {
    const auto entries = manifest();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> kinds;
    std::vector<std::string> errors;
    for (const auto& e : entries) {
        // SDL_mixer and readFile need the path on disk, while the engine loaders take the path
        // relative to the package folder.
        const std::string full = (packageDir() / e.where).string();
        if (e.kind == "particle") {
            // The checks run left to right, so the texture name is read only once the file has
            // loaded and the key was found.
            const auto fx = engine::loadPlist(e.where);
            const auto* tex = fx ? fx->find("textureFileName") : nullptr;
            if (e.name != e.where || !tex || !engine::loadImage(tex->asString()))
                errors.push_back(e.name + ": particle file or its texture does not load");
        } else if (e.kind == "table") {
            if (e.name != e.where || !engine::loadPlist(e.where))
                errors.push_back(e.name + ": table does not load");
        } else if (e.kind == "sound" || e.kind == "music") {
            // Sounds and music both decode in full here; a chunk without any bytes counts as a
            // failure and still has to be freed.
            Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
            if (!chunk || chunk->alen == 0)
                errors.push_back(e.name + ": " + e.where + " does not decode");
            if (chunk) Mix_FreeChunk(chunk);
        } else if (e.kind == "archive") {
            // An entry whose name equals its location is the archive itself; otherwise the name is
            // a member to read out of that archive.
            const bool ok = e.name == e.where
                                ? engine::Files::get().exists(e.where)
                                : engine::Files::get().readZipMember(e.where, e.name).has_value();
            if (!ok) errors.push_back(e.name + ": not readable from " + e.where);
        } else if (e.kind == "shader") {
            if (readFile(full).find("void main()") == std::string::npos)
                errors.push_back(e.name + ": not a shader source");
        } else {
            // Other kinds skip the insert below, so they cannot upset the comparison at the end.
            continue;
        }
        // A kind counts as seen even when its entry failed, so the last check is about coverage
        // and the errors list is about loading.
        kinds.insert(e.kind);
    }
    EXPECT_TRUE(errors.empty()) << [&] {
        std::string all;
        for (const auto& s : errors) all += s + "\n";
        return all;
    }();
    EXPECT_EQ(kinds,
              (std::set<std::string>{"archive", "music", "particle", "shader", "sound", "table"}));
}

}  // namespace
}  // namespace reef::test
