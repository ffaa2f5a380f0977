#pragma once
// A crash drill for the reliability tests: with REEFSHOT_KILL_AFTER_WRITES=N in the environment
// the process kills itself with SIGKILL right after its N-th completed file write (an atomic
// replacement or a journal append), so a test can stop a run between any two writes.
// Without the variable nothing happens.

namespace engine {

// Called by every completed write of the player's files.
void noteCompletedWrite();

}  // namespace engine
