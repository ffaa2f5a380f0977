#pragma once
// Sprite frames by name, filled from sprite sheets (property lists with a "frames" dictionary).

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/res/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& get();

    // Adds every frame of the sheet. textureName empty: the sheet's metadata "textureFileName",
    // beside the sheet. False (and a log line) when the sheet or its texture cannot be loaded.
    // Adding the same sheet again replaces its frames.
    bool addSheet(std::string_view plist, std::string_view textureName = "");
    void removeSheet(std::string_view plist);
    // Loads every sheet added so far again, by the names it was added with: after the files
    // behind those names changed (another language), new sprites get the new frames. Returns
    // each frame replaced, with its replacement.
    std::vector<std::pair<Ptr<SpriteFrame>, Ptr<SpriteFrame>>> reloadSheets();
    void addFrame(std::string_view name, Ptr<SpriteFrame> frame);
    void removeFrame(std::string_view name);
    void clear();

    // nullptr and a missing-resource log line when absent.
    Ptr<SpriteFrame> frame(std::string_view name) const;
    bool has(std::string_view name) const;
    std::size_t size() const { return frames_.size(); }

  private:
    std::map<std::string, Ptr<SpriteFrame>, std::less<>> frames_;
    // sheet -> the frames it added, so removing a sheet leaves frames that others replaced
    std::map<std::string, std::vector<std::pair<std::string, Ptr<SpriteFrame>>>, std::less<>>
        sheets_;
    std::map<std::string, std::string, std::less<>> sheetTextures_;  // sheet -> texture asked for
};

}  // namespace engine
