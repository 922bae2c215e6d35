// && and || used as values: a branch keeps its operand on the stack for the
// place it goes to, and the path that falls through pops that copy and
// works out the right side, which the two paths then share. Where the two
// paths meet, one value "a && b" stands for both.
#pragma once

#include <cstdint>
#include <string>

#include "engine/instruction.h"

namespace tolvask {

// One scan of the body before the pass: every forward conditional branch
// that a pop follows (debug instructions aside) leaves a value at its
// target. Fills `state.valueBranches` (branch offset -> target).
void findValueBranches(BodyState& state);

// The target of the branch at `offset` when the scan found it leaves a
// value there; -1 otherwise.
std::int64_t valueJoinOf(const BodyState& state, std::uint32_t offset);

// The left side of a && or || is complete: `left` is its text, of type
// `leftType`, `joiner` " && " or " || ". The right side is worked out up to `target`, where the
// two join; `copy` is what the pop after the branch drops.
void openValueJoin(BodyState& state, std::uint32_t target, std::string left, std::uint32_t leftType, const char* joiner,
                   const ExprItem* copy);

// At `offset`, before its instruction: joins the innermost open && or ||
// whose paths meet there, when no block opened inside it is still open.
// One whose place was passed without a join becomes the condition prefix
// the statements after it take. True when it did either.
bool finishValueJoinAt(BodyState& state, std::uint32_t offset);

// The body ended with && or || still open: their left sides are printed
// as statements, so that nothing of them is lost.
void abandonValueJoins(BodyState& state);

}  // namespace tolvask
