/*
 * A new block keeps its argument as an end offset or an exception index, by kind; other kinds keep
 * end 0 and handlerIndex -1.
 */
#include "engine/control_block.h"

namespace tolvask {

ControlBlock::ControlBlock(BlockKind blockKind, std::uint32_t argument) : kind(blockKind) {
    switch (kind) {
    case BlockKind::While:
        braced = false;
        end = argument;
        break;
    case BlockKind::If:
    case BlockKind::ForEach:
        end = argument;
        break;
    case BlockKind::Try:
    case BlockKind::Catch:
        handlerIndex = static_cast<std::int32_t>(argument);
        break;
    default:
        break;
    }
}

}  // namespace tolvask
