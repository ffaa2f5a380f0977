/*
 * Moves a script cursor one frame per tick and passes the due fish to the spawner, counting them
 * until the count reaches the script's size.
 */
#include "track/fish_group.h"

namespace reef {

FishGroup::FishGroup(FishGroupSpawner& spawner, int scriptId, int second, int startFrameIndex)
    : scriptId_(scriptId), second_(second), spawner_(&spawner) {
    script_.Reset(scriptId, startFrameIndex);
    const auto it = FishScript::m_mapVcScriptFrame.find(scriptId);
    total_ = it == FishScript::m_mapVcScriptFrame.end() ? 0 : static_cast<int>(it->second.size());
}

bool FishGroup::Update() {
    // GetNextFrame only appends, so last tick's fish would be released again without this.
    due_.clear();
    script_.GetNextFrame(due_);
    if (finished_) return false;
    for (const ScriptFrame& frame : due_) {
        ++released_;
        spawner_->GroupAddTrackFish(frame.fishType, true, frame.trackId,
                                    static_cast<float>(frame.offsetX),
                                    static_cast<float>(frame.offsetY));
        if (released_ == total_) {
            finished_ = true;
            break;
        }
    }
    return true;
}

}  // namespace reef
