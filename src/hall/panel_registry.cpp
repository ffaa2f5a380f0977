/*
 * Keeps one table of panel factories by name, which set() fills and create() calls on demand.
 */
#include "hall/panel_registry.h"

#include <map>

#include "engine/io/log.h"

namespace reef {

namespace {

// Built on first use, so registering during static initialisation works. std::less<> allows
// lookups by string_view without making a string.
std::map<std::string, PanelRegistry::Factory, std::less<>>& factories() {
    static std::map<std::string, PanelRegistry::Factory, std::less<>> all;
    return all;
}

}  // namespace

void PanelRegistry::set(std::string_view name, Factory factory) {
    if (!factory) {
        if (auto it = factories().find(name); it != factories().end()) factories().erase(it);
        return;
    }
    factories()[std::string(name)] = std::move(factory);
}

bool PanelRegistry::has(std::string_view name) { return factories().contains(name); }

engine::Ptr<engine::Node> PanelRegistry::create(std::string_view name, int kind) {
    const auto it = factories().find(name);
    if (it == factories().end()) {
        engine::log("panel %.*s is not available", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    // The factory may itself yield null, so callers must check the result even after has().
    return it->second(kind);
}

void PanelRegistry::clear() { factories().clear(); }

}  // namespace reef
