// The track archive "mimi.zip": the three track files, the script file and the lineup file.
// Entries go in sorted order with a fixed time stamp and fixed attributes, so the archive is the
// same bytes on every run.
#include <zip.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/data_lineups.h"
#include "data/data_scripts.h"
#include "data/data_tracks.h"
#include "package/package.h"

namespace assetgen::data {
namespace {

// 2020-01-01 00:00:00 in MS-DOS form.
constexpr zip_uint16_t kDosTime = 0;
// Years since 1980 sit from bit 9 up, the month from bit 5 and the day in the low five bits: 40 *
// 512 + 32 + 1 = 20513.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

// Sorting compares bytes, so "LineUp/LineUp.dat" comes before the lower-case names whatever order
// the caller lists.
std::string zip_bytes(std::vector<std::pair<std::string, std::string>> entries) {
    std::sort(entries.begin(), entries.end());
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) throw GenerationError("mimi.zip: cannot create an archive buffer");
    // The archive takes over one reference and gives it up when closed; this second one, released
    // by hold, keeps the finished bytes readable afterwards.
    zip_source_keep(src);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> hold(src, zip_source_free);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!za) throw GenerationError("mimi.zip: cannot open the archive buffer");
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t idx = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_GUESS) : -1;
        if (idx < 0) {
            // A source belongs to the archive only once zip_file_add succeeds; until then it must
            // be freed here.
            if (s) zip_source_free(s);
            zip_discard(za);
            throw GenerationError("mimi.zip: cannot add " + name);
        }
        const auto i = static_cast<zip_uint64_t>(idx);
        // The upper 16 bits of the attributes hold the Unix mode, here a regular file with
        // rw-r--r--.
        if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            zip_discard(za);
            throw GenerationError("mimi.zip: cannot set the attributes of " + name);
        }
    }
    if (zip_close(za) != 0) {
        // The message belongs to the archive, so it is copied before zip_discard frees it.
        const std::string why = zip_strerror(za);
        zip_discard(za);
        throw GenerationError("mimi.zip: " + why);
    }
    if (zip_source_open(src) != 0) throw GenerationError("mimi.zip: cannot read the archive back");
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    // A failed tell gives -1, which would turn into a huge length; it becomes 0 here and raises
    // the error below.
    std::string out(static_cast<size_t>(std::max<zip_int64_t>(size, 0)), '\0');
    const zip_int64_t got = zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    if (size <= 0 || got != size) throw GenerationError("mimi.zip: short read of the archive");
    return out;
}

}  // namespace

ASSETGEN_STEP(data_archive) {
    std::vector<std::pair<std::string, std::string>> entries{
        {"track/small/small.dat", track_file_text(small_tracks())},
        {"track/big/big.dat", track_file_text(big_tracks())},
        {"track/task/task.dat", track_file_text(task_tracks())},
        {"script/script.dat", script_file_text(scripts())},
        {"LineUp/LineUp.dat", lineup_file_text(lineups())},
    };
    std::vector<std::string> names;
    // The names are copied first because the entries are moved away into zip_bytes, yet each still
    // needs its note.
    for (const auto& e : entries) names.push_back(e.first);
    pkg.write("mimi.zip", zip_bytes(std::move(entries)));
    pkg.note("mimi.zip", "archive", "mimi.zip");
    for (const auto& n : names) pkg.note(n, "archive", "mimi.zip");
}

}  // namespace assetgen::data
