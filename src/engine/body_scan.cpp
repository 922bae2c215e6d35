#include "engine/body_scan.h"

namespace tolvask {

void scanBody(BodyState& state) {
    findLoopUpdates(state);
    findFinallyShapes(state);
}

}  // namespace tolvask
