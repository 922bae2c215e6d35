// Facts about a body that the single pass over it cannot know where it
// needs them, gathered once before the pass by a scan of the instructions.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace tolvask {

class BodyState;

struct BodyScan {
    // The update part of a for loop ("i++", "i += 2, j--") by the offset of the
    // loop's test: the code a `continue` in the body jumps to, which runs
    // before the test on every round.
    std::unordered_map<std::uint32_t, std::uint32_t> updateByTest;

    // Where the update of the loop whose test is at `test` begins; 0 when that
    // loop has none (a while loop, or a shape the scan does not take for one).
    std::uint32_t updateOf(std::uint32_t test) const {
        auto found = updateByTest.find(test);
        return found == updateByTest.end() ? 0 : found->second;
    }
};

// Fills state.scan from the body's code and exception table.
void scanBody(BodyState& state);

}  // namespace tolvask
