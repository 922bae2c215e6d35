// Facts about a body that the single pass over it cannot know where it
// needs them, gathered once before the pass by scans of the instructions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tolvask {

class BodyState;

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
    // Branches back that close no loop: the comparisons of a switch whose
    // dispatch code follows its bodies, and the jump to its default.
    std::unordered_set<std::uint32_t> notLoops;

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

    // ASC 2.0's finally: a register picks the way on after the finally's
    // code (0 on to the code after the try, others an exit of the try, the
    // handler's number the rethrow), set before each jump to that code:
    //   pushbyte 0; setlocal s; try { ...; [pushbyte k; setlocal s]; jump F }
    //   catch-all handler: (scopes); setlocal x; pushbyte n; setlocal s;
    //   F: the finally's code; getlocal s; convert_i;
    //      lookupswitch (rethrow: getlocal x; throw), [after, exit 1, ...]
    // The stores into s and x say nothing of the source: they print nothing.
    std::unordered_set<std::uint32_t> hiddenStores;
    // By exception index of the catch-all entry.
    std::unordered_map<std::uint32_t, std::uint32_t> selectorFinallies;  // entry -> lookupswitch offset
    // The lookupswitch offset -> where the code after the try goes on.
    std::unordered_map<std::uint32_t, std::uint32_t> finallyContinuations;
    // A jump to the finally's code -> the exit the try takes there (the
    // landing of its number), or 0 for the way on after the try.
    std::unordered_map<std::uint32_t, std::uint32_t> selectorJumps;

    // The loop whose branch back goes to `head`, or null.
    const LoopFacts* loopAt(std::uint32_t head) const;
    // The loop whose test begins at `test` (the loop a jump to it continues), or null.
    const LoopFacts* loopTestedAt(std::uint32_t test) const;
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
void findLoops(std::span<const std::uint8_t> code, BodyScan& scan);  // engine/loop_facts.cpp
void findLoopUpdates(BodyState& state);                             // engine/loop_updates.cpp
void findFinallyShapes(BodyState& state);                           // engine/finally_exits.cpp

}  // namespace tolvask
