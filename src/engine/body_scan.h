// Facts about a body that the single pass over it cannot know where it
// needs them, gathered once before the pass by scans of the instructions.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tolvask {

class BodyState;

struct BodyScan {
    // The update part of a for loop ("i++", "i += 2, j--") by the offset of the
    // loop's test: the code a `continue` in the body jumps to, which runs
    // before the test on every round.
    std::unordered_map<std::uint32_t, std::uint32_t> updateByTest;

    // asc.jar takes every exit of a try with a finally (a return, break or
    // continue) through the finally's code: it pushes a return address,
    // jumps there, and the switch after that code comes back to a landing
    // ("label; pop; label") right behind the jump, where the exit itself is.
    // Jump offset -> the offset after the landing.
    std::unordered_map<std::uint32_t, std::uint32_t> finallyExits;
    // A returned value is kept in a register across the finally's code: the
    // store before such a jump, when the landing returns that register.
    // Store offset -> the offset after the returnvalue.
    std::unordered_map<std::uint32_t, std::uint32_t> returnsThroughFinally;
    // By exception index: a handler that does nothing but rethrow into a
    // finally of the same try (asc.jar's try/finally without a catch). Its
    // try prints nothing, and the handler is never decoded.
    std::vector<bool> rethrowOnly;

    // Where the update of the loop whose test is at `test` begins; 0 when that
    // loop has none (a while loop, or a shape the scan does not take for one).
    std::uint32_t updateOf(std::uint32_t test) const {
        auto found = updateByTest.find(test);
        return found == updateByTest.end() ? 0 : found->second;
    }
};

// Fills state.scan from the body's code and exception table.
void scanBody(BodyState& state);

// The scans scanBody runs, one concern each.
void findLoopUpdates(BodyState& state);    // engine/loop_updates.cpp
void findFinallyShapes(BodyState& state);  // engine/finally_exits.cpp

}  // namespace tolvask
