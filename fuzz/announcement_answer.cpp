// The announcement answer: any body gives title and content within their bounds, and storing it
// changes the stored version only upwards.
#include <unistd.h>

#include <filesystem>

#include "engine/res/settings.h"
#include "fuzz_check.h"
#include "online/server_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    fuzz::quietLog();
    auto& settings = engine::Settings::get();
    static const bool opened = [&settings] {
        // A store with a file, as in the game, in a folder of this run alone.
        const auto dir = fuzz::scratchDir() / "announcement";
        std::filesystem::create_directories(dir);
        return settings.open(dir / "settings.txt");
    }();
    FUZZ_CHECK(opened);
    const std::string_view body = fuzz::text(data, size);
    const auto a = reef::parseAnnouncement(body);
    FUZZ_CHECK(a.title.size() <= reef::kMaxAnnouncementText);
    FUZZ_CHECK(a.content.size() <= reef::kMaxAnnouncementText);
    // Keep the stored version low so that later inputs still reach the storing path.
    settings.setInt("gonggao_version", 0);
    const bool stored = reef::applyAnnouncement(body);
    FUZZ_CHECK(stored == (a.version > 0));
    if (stored) {
        FUZZ_CHECK(settings.getInt("gonggao_version") == a.version);
        FUZZ_CHECK(settings.getString("gg_title") == a.title);
        FUZZ_CHECK(settings.getString("gg_content") == a.content);
    }
    return 0;
}
