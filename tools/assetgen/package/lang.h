#pragma once
// The language a generation step draws in. Every step runs in English; a step that asked for a
// picture word with say() runs a second time in Chinese, and what it writes then goes under "zh/"
// (the game looks there first when it plays in Chinese). A Chinese file with the same bytes as
// the English one is not written.

#include <string>
#include <vector>

namespace assetgen {

enum class Lang { En, Zh };

// The language of the step running on this thread.
Lang current_lang();
// Sets the language of this thread for its lifetime, and starts a fresh record of said words.
struct LangScope {
    explicit LangScope(Lang lang);
    ~LangScope();
    Lang previous;
};
// True when the step running on this thread has called say() since its LangScope began.
bool said_anything();

// The package path of `rel` in the current language: "zh/" + rel in Chinese.
std::string lang_path(const std::string& rel);

// A word or phrase drawn into a picture, in the current language. Written in English at the call
// site; its Chinese comes from the picture-word table. A word without a Chinese entry stays
// English and is recorded (untranslated()).
std::string say(const std::string& english);
// The English picture words that had no Chinese entry, sorted, each once.
std::vector<std::string> untranslated();

}  // namespace assetgen
