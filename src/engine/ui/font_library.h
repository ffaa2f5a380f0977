#pragma once
// Opened TrueType fonts by family name and size, shared by every label. The system font "Arail"
// (and any family we do not ship) is DejaVu Sans: the package's copy if present, else the system's.
// A character that font lacks (Chinese, above all) is drawn in the fallback font, WenQuanYi Micro
// Hei, again the package's copy before the system's.

#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
  public:
    static FontLibrary& get();
    ~FontLibrary();

    // nullptr (logged once per file) when no font file can be opened.
    TTF_Font* font(std::string_view family, int pixelSize);
    // The fallback font at that size; nullptr (logged once) when it cannot be opened.
    TTF_Font* fallback(int pixelSize);
    // Closes every font (before the library goes away, or between tests).
    void clear();

  private:
    FontLibrary() = default;
    std::string pathFor(std::string_view family) const;
    bool init();
    TTF_Font* open(const std::string& path, int pixelSize);

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // owned, by file and size
    bool initialised_ = false;
};

}  // namespace engine
