// Conditions made of several conditional branches. A compiler writes the
// condition of an if or a loop test "a && b" as branches that all land on
// the then-part, the else-part or a later part of the condition:
//   a; iffalse ELSE; b; iffalse ELSE; THEN: ...
//   a; iftrue THEN; b; iffalse ELSE; THEN: ...          (a || b)
// and ASC 2.0 writes it as a value that only a branch reads:
//   a; dup; convert_b; iffalse L; pop; b; convert_b; L: iffalse ELSE
// where the copy of `a` that reaches L decides the branch at L at once. A
// scan before the pass finds such chains; the pass reads the parts in code
// order and joins them into one condition at the chain's last branch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvask {

class BodyState;

// A conditional branch that belongs to a chain, as the scan found it.
struct ChainBranch {
    std::uint32_t first = 0;     // offset of the chain's first branch
    std::uint32_t target = 0;    // where the condition goes when this part stops it going on
    std::uint32_t resumeAt = 0;  // where the next part of the condition begins
    std::uint32_t parts = 0;     // on the chain's last branch, how many branches it has; 0 before
    bool copied = false;         // the operand was duplicated: the copy is dropped after the branch
};

// One part of a condition, or several joined: its text when execution goes
// on to `resumeAt`, and its text when it goes to `target`.
struct ConditionPart {
    std::string goesOn;
    std::string jumps;
    std::uint32_t target = 0;
    std::uint32_t resumeAt = 0;
    char goesOnJoin = 0;  // '&' or '|': the operator at the top of `goesOn`; 0 for one test
    char jumpsJoin = 0;
};

// Fills `state.chainBranches` with the branches of every chain of two or
// more parts that joins into one condition. A chain with anything else in
// it (a statement, a jump, a place some other branch lands on) is not taken:
// its branches print as the ifs they are.
void findConditionChains(BodyState& state);

// Joins adjacent parts, in code order, until one is left: two parts that go
// to the same place are "a && b"; a part that goes past the next one is
// "!a || b". False when the parts do not join into one.
bool joinConditionParts(std::vector<ConditionPart>& parts);

}  // namespace tolvask
