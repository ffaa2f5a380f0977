#include "engine/res/sprite_frame_cache.h"

#include <cstdlib>
#include <filesystem>

#include "engine/io/log.h"
#include "engine/res/plist.h"
#include "engine/res/texture_cache.h"

namespace engine {
namespace {

// The numbers of "{{x,y},{w,h}}" or "{x,y}", in order; nullopt unless there are exactly n.
std::optional<std::vector<float>> numbers(const PlistValue* value, std::size_t n) {
    if (!value || !value->isString()) return std::nullopt;
    const std::string& s = value->asString();
    std::vector<float> out;
    std::string token;
    // Ends the current token. An empty one is no error, so runs of separators such as "},{" add
    // nothing, but a token that strtof cannot read to its end, such as "12px", fails the whole
    // string.
    auto flush = [&]() -> bool {
        if (token.empty()) return true;
        char* end = nullptr;
        const float f = std::strtof(token.c_str(), &end);
        if (*end) return false;
        out.push_back(f);
        token.clear();
        return true;
    };
    // Braces count as plain separators: "{{2,4},{30,40}}" gives 2, 4, 30, 40.
    for (const char c : s) {
        if (c == '{' || c == '}' || c == ',' || c == ' ') {
            if (!flush()) return std::nullopt;
        } else {
            token += c;
        }
    }
    // Text that does not end in a separator still has a token waiting here.
    if (!flush() || out.size() != n) return std::nullopt;
    return out;
}

// "ui/menu.plist" gives "ui/"; a sheet without a folder gives an empty string, so no stray slash
// leads the texture name.
std::string sheetFolder(std::string_view plist) {
    const std::filesystem::path parent = std::filesystem::path(plist).parent_path();
    return parent.empty() ? std::string() : parent.string() + "/";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::get() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSheet(std::string_view plist, std::string_view textureName) {
    const auto sheet = loadPlist(plist);
    if (!sheet) return false;
    const PlistValue* frames = sheet->find("frames");
    if (!frames || !frames->isDict()) {
        log("sprite sheet without frames: %.*s", static_cast<int>(plist.size()), plist.data());
        return false;
    }
    const PlistValue* metadata = sheet->find("metadata");
    if (const PlistValue* format = metadata ? metadata->find("format") : nullptr) {
        if (format->asInt() != 1 && format->asInt() != 2) {
            log("sprite sheet format %d not supported: %.*s", format->asInt(),
                static_cast<int>(plist.size()), plist.data());
            return false;
        }
    }
    std::string texName(textureName);
    if (texName.empty()) {
        const PlistValue* file = metadata ? metadata->find("textureFileName") : nullptr;
        if (!file || file->asString().empty()) {
            log("sprite sheet without texture: %.*s", static_cast<int>(plist.size()), plist.data());
            return false;
        }
        texName = sheetFolder(plist) + file->asString();
    }
    const Ptr<Texture> texture = TextureCache::get().load(texName);
    if (!texture) return false;

    removeSheet(plist);
    sheetTextures_.insert_or_assign(std::string(plist), std::string(textureName));
    auto& added = sheets_[std::string(plist)];
    for (const auto& [name, binding] : frames->asDict()) {
        // The lambdas below cannot capture a structured binding in clang 14 (the fuzz build).
        const PlistValue& entry = binding;
        const auto rect = numbers(entry.find("frame"), 4);
        if (!rect) {
            log("sprite sheet %.*s: bad frame %s", static_cast<int>(plist.size()), plist.data(),
                name.c_str());
            continue;
        }
        const Vec2 offset = [&] {
            const auto o = numbers(entry.find("offset"), 2);
            return o ? Vec2((*o)[0], (*o)[1]) : Vec2();
        }();
        const Size source = [&] {
            const auto s = numbers(entry.find("sourceSize"), 2);
            return s ? Size((*s)[0], (*s)[1]) : Size((*rect)[2], (*rect)[3]);
        }();
        const PlistValue* rotated = entry.find("rotated");
        auto frame =
            make<SpriteFrame>(texture, Rect((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]),
                              rotated && rotated->asBool(), offset, source);
        frames_.insert_or_assign(name, frame);
        added.emplace_back(name, std::move(frame));
    }
    return true;
}

void SpriteFrameCache::removeSheet(std::string_view plist) {
    const auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    for (const auto& [name, frame] : it->second) {
        const auto f = frames_.find(name);
        if (f != frames_.end() && f->second == frame) frames_.erase(f);
    }
    sheets_.erase(it);
    sheetTextures_.erase(std::string(plist));
}

std::vector<std::pair<Ptr<SpriteFrame>, Ptr<SpriteFrame>>> SpriteFrameCache::reloadSheets() {
    const auto before = frames_;
    const auto sheets = sheetTextures_;
    for (const auto& [plist, texture] : sheets) addSheet(plist, texture);
    std::vector<std::pair<Ptr<SpriteFrame>, Ptr<SpriteFrame>>> swaps;
    for (const auto& [name, old] : before) {
        const auto now = frames_.find(name);
        if (now != frames_.end() && now->second != old) swaps.emplace_back(old, now->second);
    }
    return swaps;
}

void SpriteFrameCache::addFrame(std::string_view name, Ptr<SpriteFrame> frame) {
    frames_.insert_or_assign(std::string(name), std::move(frame));
}

void SpriteFrameCache::removeFrame(std::string_view name) {
    const auto it = frames_.find(name);
    // The sheet's own list still holds the frame until the sheet is removed.
    if (it != frames_.end()) frames_.erase(it);
}

void SpriteFrameCache::clear() {
    frames_.clear();
    sheets_.clear();
    sheetTextures_.clear();
}

Ptr<SpriteFrame> SpriteFrameCache::frame(std::string_view name) const {
    const auto it = frames_.find(name);
    if (it == frames_.end()) {
        missingResource(name);
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::has(std::string_view name) const {
    return frames_.find(name) != frames_.end();
}

}  // namespace engine
