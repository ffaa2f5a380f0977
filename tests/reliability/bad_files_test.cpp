// Damaged, empty, huge, binary and hostile versions of the files the game reads, and a writable
// folder that is full or read-only: each time the real game plays the scripted visit through title,
// hall and a room back to the hall, and ends it normally.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/res/settings.h"
#include "reliability/game_run.h"

namespace reliability {
namespace {

enum class Damage { Empty, Truncated, Binary, Huge, Hostile };

const char* damageName(Damage d) {
    switch (d) {
        case Damage::Empty:
            return "empty";
        case Damage::Truncated:
            return "truncated";
        case Damage::Binary:
            return "binary";
        case Damage::Huge:
            return "huge";
        case Damage::Hostile:
            return "hostile";
    }
    return "";
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// A property list nested far deeper than any reader's stack would take by recursion.
std::string deepPlist() {
    constexpr int kDepth = 200000;
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < kDepth; ++i) s += "<dict><key>frames</key>";
    s += "<string>x</string>";
    for (int i = 0; i < kDepth; ++i) s += "</dict>";
    return s + "</plist>";
}

// A PNG header that claims a picture of 100000 x 100000 pixels.
std::string giantPng() {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    return s + randomBytes(4096, 7);
}

// A valid header, then one chunk whose length claims about 1.3 GB: 57 bytes in all.
std::string chunkPastEndPng() {
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\x06\0\0\0"
                       "\x52\x21\x5a\x89\x4d\0\0\0bKGD",
                       41) +
           std::string(16, '\0');
}

// A zip whose members have the stored names but hold garbage, and one far too long a line.
std::string hostileZip(const fs::path& scratch) {
    const fs::path file = scratch / "hostile.zip";
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static const std::string garbage = randomBytes(20000, 3);
    static const std::string longLine =
        "0,1,2" + std::string(2'000'000, '7') + "\r\n(1,2,3)\r\n?\r\n";
    static const std::string manyPoints = [] {
        std::string s = "0,1\r\n";
        for (int i = 0; i < 300000; ++i) s += "(1,2,3)\r\n";
        return s + "?\r\n";
    }();
    const std::pair<const char*, const std::string*> members[] = {
        {"LineUp/LineUp.dat", &garbage},    {"script/script.dat", &longLine},
        {"track/big/big.dat", &manyPoints}, {"track/small/small.dat", &garbage},
        {"track/task/task.dat", &longLine},
    };
    for (const auto& [name, bytes] : members) {
        zip_source_t* src = zip_source_buffer(z, bytes->data(), bytes->size(), 0);
        zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    return readFile(file);
}

std::string damaged(const std::string& original, Damage d, const std::string& hostile) {
    switch (d) {
        case Damage::Empty:
            return "";
        case Damage::Truncated:
            return original.substr(0, original.size() / 2);
        case Damage::Binary:
            return randomBytes(std::max<std::size_t>(original.size(), 64), 11);
        case Damage::Huge:
            return original + std::string(24u << 20, 'A');
        case Damage::Hostile:
            return hostile;
    }
    return original;
}

// The package as hard links, so that single files can be replaced cheaply.
void linkPackage(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(target);
        else
            fs::create_hard_link(e.path(), target);
    }
}

// Package files of one kind, in name order.
enum class Kind { Sheet, Particle, OtherPlist, Image, Archive };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Sheet:
            return "sheets";
        case Kind::Particle:
            return "particles";
        case Kind::OtherPlist:
            return "tables";
        case Kind::Image:
            return "images";
        case Kind::Archive:
            return "archive";
    }
    return "";
}

std::vector<fs::path> packageFiles(const fs::path& package, Kind kind) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(package)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        const auto ends = [&](std::string_view s) { return name.ends_with(s); };
        bool match = false;
        if (ends(".plist")) {
            const std::string text = readFile(e.path());
            const bool sheet = text.find("<key>frames</key>") != std::string::npos;
            const bool particle = text.find("<key>maxParticles</key>") != std::string::npos;
            match = kind == Kind::Sheet      ? sheet
                    : kind == Kind::Particle ? particle
                                             : kind == Kind::OtherPlist && !sheet && !particle;
        } else if (kind == Kind::Image) {
            match = ends(".png") || ends(".zeq") || ends(".ccz") || ends(".jpg");
        } else if (kind == Kind::Archive) {
            match = name == "mimi.zip";
        }
        if (match && e.path().parent_path().filename() != "desktop") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class BadFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(gameBinary())) << "build the reefshot target";
        ASSERT_TRUE(fs::is_directory(packageDir()));
        data_ = tmp_ / "data";
        package_ = packageDir();
    }

    // The visit in a data folder a first visit has filled.
    void prime() {
        fs::create_directories(data_);
        ASSERT_EQ(visit(), 0) << readFile(tmp_ / "log");
        ASSERT_TRUE(fs::exists(data_ / "gameMoney.txt"));
    }

    void usePackageCopy() {
        package_ = tmp_ / "package";
        linkPackage(packageDir(), package_);
    }

    void replace(const fs::path& file, const std::string& bytes) {
        std::error_code ec;
        fs::remove_all(file, ec);
        writeFile(file, bytes);
    }

    std::optional<int> visit() {
        writeFile(tmp_ / "visit.script", kVisitScript);
        auto args = gameArgs(data_, tmp_ / "reefshot.conf");
        args.insert(args.end(),
                    {"--package", package_.string(), "--script", (tmp_ / "visit.script").string(),
                     "--state-out", (tmp_ / "state.json").string()});
        Game game(args, tmp_ / "log");
        return game.wait(180);
    }

    static std::string tail(const std::string& log) {
        return log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    }

    // The visit ended normally after all its frames, and the room was entered (once more, when
    // roomEntriesBefore is not negative).
    void expectKeptGoing(int roomEntriesBefore, bool reachesRoom = true) {
        const auto status = visit();
        const std::string log = readFile(tmp_ / "log");
        ASSERT_EQ(status, 0) << tail(log);
        const auto figures = frameFigures(log);
        ASSERT_TRUE(figures) << tail(log);
        EXPECT_GE(figures->frames, kVisitFrames);
        if (!reachesRoom) return;
        EXPECT_NE(log.find("analytics event: enter_putong_room1"), std::string::npos)
            << "the visit did not reach the room";
        if (roomEntriesBefore >= 0) {
            const std::string analytics = readFile(data_ / "analytics.log");
            int entries = 0;
            for (auto at = analytics.find("enter_putong_room1"); at != std::string::npos;
                 at = analytics.find("enter_putong_room1", at + 1))
                ++entries;
            EXPECT_GT(entries, roomEntriesBefore);
        }
        // The settings the game leaves behind always load.
        std::map<std::string, std::string, std::less<>> values;
        if (fs::is_regular_file(data_ / "settings.txt")) {
            EXPECT_TRUE(engine::Settings::parse(readFile(data_ / "settings.txt"), values));
        }
    }

    TempDir tmp_;
    fs::path data_, package_;
};

const Damage kDamages[] = {Damage::Empty, Damage::Truncated, Damage::Binary, Damage::Huge,
                           Damage::Hostile};

class DamagedRecords : public BadFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecords, RecordFilesAndSettings) {
    prime();
    const char* hostileRecords[] = {"-2147483649", "99999999999999999999", "2220abc\n5",
                                    "\n\n\n",      "0x7fffffff",           " -0"};
    int k = 0;
    for (const auto& e : fs::directory_iterator(data_)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".txt") || name == "settings.txt") continue;
        const std::string hostile = hostileRecords[k++ % std::size(hostileRecords)];
        replace(e.path(), damaged(readFile(e.path()), GetParam(), hostile));
    }
    const std::string settingsHostile =
        "reefshot-settings 1\n" + std::string(1 << 20, '=') + "\ngameMoney=\\\nend 999999999999\n";
    replace(data_ / "settings.txt",
            damaged(readFile(data_ / "settings.txt"), GetParam(), settingsHostile));
    // A settings file cut short keeps its whole lines, the day's claimed login reward among
    // them: no calendar comes up, and the visit's tap on it lands in the hall instead.
    expectKeptGoing(-1, GetParam() != Damage::Truncated);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedRecords, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& p) {
                             return std::string(damageName(p.param));
                         });

// Folders and other non-files where the game expects a file.
TEST_F(BadFiles, FoldersInPlaceOfRecordsSettingsAndTheArchiveCopy) {
    prime();
    for (const char* name : {"gameMoney.txt", "nengLiang.txt", "settings.txt", "mimi.zip"}) {
        std::error_code ec;
        fs::remove_all(data_ / name, ec);
        fs::create_directories(data_ / name / "inner");
    }
    expectKeptGoing(-1);
}

// An unreadable copy is passed over for the package's archive. A readable one with garbage in
// its members ends the visit in the room with one clear line, as a damaged package does.
TEST_F(BadFiles, DamagedArchiveCopyInTheWritableFolder) {
    prime();
    const std::string good = readFile(data_ / "mimi.zip");
    for (const Damage d : {Damage::Empty, Damage::Truncated, Damage::Binary, Damage::Huge}) {
        SCOPED_TRACE(damageName(d));
        replace(data_ / "mimi.zip", damaged(good, d, ""));
        expectKeptGoing(-1);
    }
    replace(data_ / "mimi.zip", hostileZip(tmp_.path()));
    EXPECT_EQ(visit(), 1);
    const std::string log = readFile(tmp_ / "log");
    EXPECT_NE(log.find("reefshot: cannot start a fish tide: "), std::string::npos) << tail(log);
}

// Such a picture made the decoder read nothing for as long as it was let run: now each one is
// refused at once as a missing resource, and the game plays on.
TEST_F(BadFiles, PicturesWithAChunkLongerThanTheFile) {
    usePackageCopy();
    const auto files = packageFiles(package_, Kind::Image);
    ASSERT_FALSE(files.empty());
    ASSERT_EQ(chunkPastEndPng().size(), 57u);
    for (const auto& file : files) replace(file, chunkPastEndPng());
    fs::create_directories(data_);
    expectKeptGoing(-1, false);
    const std::string log = readFile(tmp_ / "log");
    std::set<std::string> replaced;
    for (const auto& file : files) replaced.insert(fs::relative(file, package_).string());
    int refused = 0;
    std::istringstream lines(log);
    constexpr std::string_view kMissing = "missing resource: ";
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(kMissing)) continue;
        const std::string name = line.substr(kMissing.size());
        if (replaced.contains(name)) ++refused;
    }
    EXPECT_GE(refused, 3) << tail(log);
}

struct PackageCase {
    Kind kind;
    Damage damage;
};

class DamagedPackage : public BadFiles, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(DamagedPackage, EveryFileOfTheKind) {
    usePackageCopy();
    const auto files = packageFiles(package_, GetParam().kind);
    ASSERT_FALSE(files.empty());
    // Huge and hostile versions are big: a few files of the kind carry them.
    const bool big = GetParam().damage == Damage::Huge || GetParam().damage == Damage::Hostile;
    const std::size_t count = big ? std::min<std::size_t>(files.size(), 4) : files.size();
    std::string hostile;
    switch (GetParam().kind) {
        case Kind::Image:
            hostile = giantPng();
            break;
        case Kind::Archive:
            hostile = hostileZip(tmp_.path());
            break;
        default:
            hostile = deepPlist();
            break;
    }
    for (std::size_t i = 0; i < count; ++i)
        replace(files[i], damaged(readFile(files[i]), GetParam().damage, hostile));
    fs::create_directories(data_);
    if (GetParam().kind != Kind::Archive) {
        // Without its pictures a button has no size to be tapped, so the script cannot reach the
        // room when every sheet or picture is gone: the game plays on in the hall.
        const bool picturesGone =
            (GetParam().kind == Kind::Sheet || GetParam().kind == Kind::Image) &&
            GetParam().damage != Damage::Huge;
        expectKeptGoing(picturesGone ? -1 : 0, !picturesGone);
        return;
    }
    // Without the movement data no fish can swim: the game plays up to the room and ends there
    // with one clear line, or plays on when the damage left the fish scripts readable.
    const auto status = visit();
    const std::string log = readFile(tmp_ / "log");
    ASSERT_TRUE(status == 0 || status == 1) << tail(log);
    if (status == 1) {
        EXPECT_NE(log.find("reefshot: cannot start a fish tide: "), std::string::npos) << tail(log);
        EXPECT_NE(log.find("analytics event: enter_putong_room1"), std::string::npos) << tail(log);
    }
}

std::vector<PackageCase> packageCases() {
    std::vector<PackageCase> out;
    for (const Kind k : {Kind::Sheet, Kind::Particle, Kind::OtherPlist, Kind::Image, Kind::Archive})
        for (const Damage d : kDamages) out.push_back({k, d});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPackage, ::testing::ValuesIn(packageCases()),
                         [](const ::testing::TestParamInfo<PackageCase>& p) {
                             return std::string(kindName(p.param.kind)) + "_" +
                                    damageName(p.param.damage);
                         });

// A writable folder on a tiny in-memory file system: full once the archive copy starts, or
// read-only after a first visit. Mounting needs the right to; without it the case is skipped.
class SmallFolder : public BadFiles {
  protected:
    bool mountTiny() {
        fs::create_directories(data_);
        if (::mount("tmpfs", data_.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        mounted_ = true;
        return true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(data_.c_str(), MNT_DETACH);
    }
    bool mounted_ = false;
};

TEST_F(SmallFolder, FullWritableFolder) {
    if (!mountTiny()) GTEST_SKIP() << "cannot mount a tmpfs here (needs CAP_SYS_ADMIN)";
    expectKeptGoing(-1);
    EXPECT_FALSE(fs::exists(data_ / "mimi.zip")) << "a partial archive copy was left";
}

TEST_F(SmallFolder, ReadOnlyWritableFolder) {
    if (!mountTiny()) GTEST_SKIP() << "cannot mount a tmpfs here (needs CAP_SYS_ADMIN)";
    ASSERT_EQ(::mount("tmpfs", data_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    // Nothing can be kept, so the hall greets a newcomer each time with a notice over the
    // rooms that the script does not close: the room is not reached, the game plays on.
    expectKeptGoing(-1, false);
    EXPECT_NE(readFile(tmp_ / "log").find("write failed: "), std::string::npos);
}

}  // namespace
}  // namespace reliability
