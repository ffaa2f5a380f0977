#pragma once
// The fish scripts of the tide (class-level store and class lists, loaded once) and, as an
// instance, the cursor that hands out a script's frames tick by tick.

#include <map>
#include <string>
#include <vector>

#include "track/script_frame.h"

namespace reef {

class FishScript {
  public:
    static inline std::map<int, std::vector<ScriptFrame>> m_mapVcScriptFrame;
    static inline std::vector<RandScriptInfo> m_vecRandScriptID;   // class 1
    static inline std::vector<RandScriptInfo> m_vecRandScriptID2;  // class 2

    // Loads the script file unless the store already holds scripts, redrawing fish types once.
    // True when the store is usable: it holds scripts and at least one of class 1. On false the
    // reason, naming archive and entry, is logged and kept in loadError().
    static bool LoadAllScriptData();
    static const std::string& loadError();
    // Copies the script's frames into frames; false (frames untouched) for an unknown id.
    static bool GetScriptInfoByID(int scriptId, std::vector<ScriptFrame>& frames);

    explicit FishScript(int scriptId = 0) { Reset(scriptId, 0); }

    void Reset(int scriptId, int frameIndex);
    // For a stored script: advances the frame index and appends the frames due at the new index,
    // in file order. An unknown script changes nothing.
    void GetNextFrame(std::vector<ScriptFrame>& frames);

    int frameIndex() const { return frameIndex_; }
    int startIndex() const { return startIndex_; }
    int scriptId() const { return scriptId_; }
    // -1 for ids <= 0, 1 or 2 for a script in that class list, else 0.
    int scriptClass() const { return class_; }

  private:
    int frameIndex_ = 0;
    int startIndex_ = 0;
    int scriptId_ = 0;
    int class_ = 0;
};

// Makes sure the script store is usable; otherwise prints one line on stderr and ends the
// process with a non-zero status, since no fish tide can run without it.
void requireScriptStore();

}  // namespace reef
