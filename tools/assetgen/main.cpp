// assetgen: writes the whole app package. Same inputs, same bytes; steps run in parallel.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "kit/contact_sheet.h"
#include "data/data_texts_zh.h"
#include "package/lang.h"
#include "package/package.h"
#include "kit/sheet.h"

int main(int argc, char** argv) {
    std::string out, contact;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--contact-sheet") && i + 1 < argc)
            contact = argv[++i];
        else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: assetgen --out DIR [--contact-sheet FILE.png] [--threads N]\n");
        return 2;
    }
    std::filesystem::create_directories(out);
    assetgen::Package pkg(out);

    auto& all = assetgen::steps();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    const unsigned n = threads;
    std::atomic<bool> failed{false};
    // Every step in English; the steps that drew words run again in Chinese, once the English
    // files are there to compare with.
    std::vector<char> drew_words(all.size(), 0);
    auto run = [&](assetgen::Lang lang) {
        std::atomic<size_t> next{0};
        auto worker = [&] {
            for (size_t i; (i = next++) < all.size();) {
                if (lang == assetgen::Lang::Zh && !drew_words[i]) continue;
                try {
                    assetgen::LangScope scope(lang);
                    all[i].fn(pkg);
                    if (lang == assetgen::Lang::En) drew_words[i] = assetgen::said_anything();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "assetgen: step %s failed: %s\n", all[i].name.c_str(),
                                 e.what());
                    failed = true;
                }
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
        for (auto& t : pool) t.join();
    };
    run(assetgen::Lang::En);
    if (failed) return 1;
    run(assetgen::Lang::Zh);
    if (failed) return 1;
    try {
        assetgen::write_shared_sheets(pkg, n);
        if (!contact.empty()) assetgen::write_contact_sheet(contact);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }

    // What the Chinese package still shows in English, for the translation test to name.
    std::string missing;
    for (const auto& word : assetgen::untranslated()) missing += "picture\t" + word + "\n";
    for (const auto& key : assetgen::data::untranslated_text_keys()) missing += "text\t" + key + "\n";
    pkg.write("untranslated.tsv", missing);

    std::string text;
    for (const auto& e : pkg.manifest()) text += e.name + "\t" + e.kind + "\t" + e.where + "\n";
    pkg.write("manifest.tsv", text);
    return 0;
}
