#pragma once
// Parser of the script file: scripts, each a header line holding the script's class followed by
// up to 32 frame lines "(flag,fish type,frame,track id,x,y)" CR, ended by a line that begins with
// "?". A 33rd frame line, like any line that is neither header nor frame, ends the reading.

#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "track/script_frame.h"

namespace reef {

struct ScriptFile {
    static constexpr int kMaxFrames = 32;

    std::map<int, std::vector<ScriptFrame>> scripts;  // by id; scripts without frames are left out
    std::vector<RandScriptInfo> class1;               // scripts of class 1, file order
    std::vector<RandScriptInfo> class2;               // scripts of class 2
    bool endMarker = false;                           // reading ended at the "?" line
};

// The k-th script (counting header lines from 0) gets ids[k]; scripts beyond the row are ignored.
ScriptFile parseScriptFile(std::string_view text, std::span<const int> ids);

// The load-time redraw of a script's fish types, decided by its first frame: types 0 to 2 (and
// below) become one drawn type 0 to 10; a type 4 to 9, written or drawn, becomes one drawn type
// 4 to 14. random01 gives uniform numbers in [0, 1].
void replaceFishTypes(std::vector<ScriptFrame>& frames, const std::function<double()>& random01);

}  // namespace reef
