/*
 * Runs the three scans that fill state.scan before the pass, loops first.
 */
#include "engine/body_scan.h"

#include "abc/abc_file.h"
#include "engine/instruction.h"

namespace tolvask {

void scanBody(BodyState& state) {
    findLoops(state.body.code, state.scan);
    findLoopUpdates(state);
    findFinallyShapes(state);
}

}  // namespace tolvask
