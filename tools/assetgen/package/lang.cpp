#include "package/lang.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "data/data_texts_zh.h"

namespace assetgen {

namespace {

thread_local Lang t_lang = Lang::En;
thread_local bool t_said = false;

std::mutex g_missing_mutex;
std::set<std::string>& missing() {
    static std::set<std::string> words;
    return words;
}

}  // namespace

Lang current_lang() { return t_lang; }

LangScope::LangScope(Lang lang) : previous(t_lang) {
    t_lang = lang;
    t_said = false;
}

LangScope::~LangScope() { t_lang = previous; }

bool said_anything() { return t_said; }

std::string lang_path(const std::string& rel) { return t_lang == Lang::Zh ? "zh/" + rel : rel; }

std::string say(const std::string& english) {
    t_said = true;
    if (t_lang == Lang::En) return english;
    const auto& words = data::zh_picture_words();
    if (const auto it = words.find(english); it != words.end()) return it->second;
    // Figures and signs read the same in both languages ("x10", "Lv.3", "i").
    const auto letters = std::count_if(english.begin(), english.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
    if (letters < 3) return english;
    std::lock_guard lock(g_missing_mutex);
    missing().insert(english);
    return english;
}

std::vector<std::string> untranslated() {
    std::lock_guard lock(g_missing_mutex);
    return {missing().begin(), missing().end()};
}

}  // namespace assetgen
