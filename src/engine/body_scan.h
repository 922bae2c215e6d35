// Facts about a whole body that the single pass cannot see where it needs
// them: where each loop begins, where its test begins and where it is left.
// Found once, by one reading of the code in order, before the pass.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace tolvask {

// A loop closed by a branch back to its head.
struct LoopFacts {
    std::uint32_t head = 0;    // where the branch back goes (the compiler's label)
    std::uint32_t branch = 0;  // the branch back: the loop's last instruction
    std::uint32_t exit = 0;    // after that branch: where a break goes
    // Where the test begins: where a continue goes. A loop entered by a jump
    // to its test says so; a do-while only by its continues, so 0 when none
    // jumps there.
    std::uint32_t test = 0;
    bool enteredAtTest = false;  // while and for-each loops; false for do-while
    // Closed by a jump, not a test: the loop tests at its top, if anywhere
    // (Haxe's while), and a break out of it is its only way on.
    bool closedByJump = false;
};

struct BodyScan {
    // By head, in code order.
    std::vector<LoopFacts> loops;
    // test -> index in `loops` of the innermost loop tested there.
    std::unordered_map<std::uint32_t, std::size_t> testedAt;

    // The loop whose branch back goes to `head`, or null.
    const LoopFacts* loopAt(std::uint32_t head) const;
    // The loop whose test begins at `test` (the loop a jump to it continues), or null.
    const LoopFacts* loopTestedAt(std::uint32_t test) const;
};

// Reads the code up to the first instruction it cannot decode.
BodyScan scanBody(std::span<const std::uint8_t> code);

}  // namespace tolvask
