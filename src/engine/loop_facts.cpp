// Where each loop of a body begins, is tested and is left.
#include <algorithm>
#include <map>

#include "engine/body_scan.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"

namespace tolvask {
namespace {

struct Branch {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::int64_t target = 0;
    bool unconditional = false;
};

// A target strictly inside another loop that begins after `outer`'s head:
// a jump there belongs to that loop (its entry, its continue), not to `outer`.
bool insideNestedLoop(const std::map<std::uint32_t, LoopFacts>& loops, const LoopFacts& outer, std::int64_t target,
                      std::uint64_t& work) {
    for (auto at = loops.upper_bound(outer.head); at != loops.end() && at->first < outer.branch; ++at) {
        ++work;
        if (target > at->second.head && target <= at->second.branch) {
            return true;
        }
    }
    return false;
}

}  // namespace

const LoopFacts* BodyScan::loopAt(std::uint32_t head) const {
    auto found = std::lower_bound(loops.begin(), loops.end(), head,
                                  [](const LoopFacts& loop, std::uint32_t value) { return loop.head < value; });
    return found != loops.end() && found->head == head ? &*found : nullptr;
}

const LoopFacts* BodyScan::loopTestedAt(std::uint32_t test) const {
    auto found = testedAt.find(test);
    return found == testedAt.end() ? nullptr : &loops[found->second];
}

void findLoops(std::span<const std::uint8_t> code, BodyScan& scan) {
    std::vector<Branch> branches;
    Instruction instruction;
    for (std::uint32_t offset = 0; offset < code.size(); offset += instruction.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        if (isJumpOrBranch(instruction.opcode) && scan.notLoops.count(offset) == 0) {
            const std::int64_t target = std::int64_t{offset} + instruction.length + instruction.offsetOperand;
            branches.push_back({offset, instruction.length, target, instruction.opcode == kJump});
        }
    }

    // The last branch back to a head closes its loop: an earlier one is a
    // continue of a compiler that jumps to the head.
    std::map<std::uint32_t, LoopFacts> loops;
    for (const Branch& branch : branches) {
        if (branch.target < 0 || branch.target >= branch.offset) {
            continue;
        }
        LoopFacts& loop = loops[static_cast<std::uint32_t>(branch.target)];
        loop.head = static_cast<std::uint32_t>(branch.target);
        loop.branch = branch.offset;
        loop.exit = branch.offset + branch.length;
        loop.closedByJump = branch.unconditional;
    }
    // The jump just before a head enters the loop: at its test (while and
    // for-each), or just past the label (do-while).
    for (const Branch& branch : branches) {
        const std::uint32_t end = branch.offset + branch.length;
        auto loop = loops.find(end);
        if (!branch.unconditional || loop == loops.end() || branch.target <= end ||
            branch.target > loop->second.branch) {
            continue;
        }
        const bool pastLabel = code[end] == kLabel && branch.target == end + 1;
        if (!pastLabel) {
            loop->second.test = static_cast<std::uint32_t>(branch.target);
            loop->second.enteredAtTest = true;
        }
    }
    // A do-while's test begins where its continues go: the furthest a jump
    // of its own body lands short of the branch back. (A jump that ends the
    // then-part of an if lands there too when the if ends the body.)
    // Loops nested in loops make this more than linear: past a fixed amount
    // of work per byte (hostile code) the remaining do-whiles know no test.
    const std::uint64_t budget = std::uint64_t{code.size()} * 64 + 4096;
    std::uint64_t work = 0;
    for (auto& [head, loop] : loops) {
        if (loop.enteredAtTest) {
            continue;
        }
        auto first = std::upper_bound(branches.begin(), branches.end(), head,
                                      [](std::uint32_t value, const Branch& branch) { return value < branch.offset; });
        for (auto branch = first; branch != branches.end() && branch->offset < loop.branch && work < budget;
             ++branch) {
            ++work;
            if (branch->unconditional && branch->target > branch->offset && branch->target <= loop.branch &&
                branch->target > loop.test && !insideNestedLoop(loops, loop, branch->target, work)) {
                loop.test = static_cast<std::uint32_t>(branch->target);
            }
        }
    }
    scan.loops.clear();
    scan.testedAt.clear();
    scan.loops.reserve(loops.size());
    for (auto& [head, loop] : loops) {
        if (loop.test != 0) {
            // Heads come in code order: a later loop with the same test is nested.
            scan.testedAt[loop.test] = scan.loops.size();
        }
        scan.loops.push_back(loop);
    }
}

}  // namespace tolvask
