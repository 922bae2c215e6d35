// What the branch, jump, switch, exception and iteration handlers share with
// the instruction loop: opening and closing blocks, and where a jump goes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/instruction.h"

namespace tolvask {

struct ExceptionInfo;

// Where a branch or jump goes: the end of the instruction plus its displacement.
std::int64_t branchTarget(const Instruction& instruction);
// Decoding goes on at `target` when it lies inside the code; a target outside
// it is not followed.
void follow(BodyState& state, std::int64_t target);

// The innermost block of that kind, or null.
ControlBlock* innermostBlockOfKind(BodyState& state, BlockKind kind);
// Pushes a block whose header and opening brace are printed at the statement
// indent of the code around it.
void openBlock(BodyState& state, ControlBlock block, std::string header);
// The index the next printed line gets: the header line of a block.
std::size_t nextLine(const BodyState& state);
// The test of the innermost While block, not started yet, always goes back
// to the loop body: prints "while(true)" and follows `target`.
void openEndlessLoop(BodyState& state, const Instruction& instruction, std::int64_t target);
// Pops the innermost block and prints its closing brace, if it printed an
// opening one, at the indent of the code around it.
void closeInnermost(BodyState& state);
// Pops every open block; each prints its closing brace.
void closeAllBlocks(BodyState& state);

// Closes the blocks that end at `offset`, innermost first; a loop that ends
// moves decoding to the instruction after its test. Returns the offset at
// which decoding goes on.
std::uint32_t closeEndedBlocks(BodyState& state, std::uint32_t offset);
// Opens a try block when an exception entry's range starts at `offset`.
void openTryAt(BodyState& state, std::uint32_t offset);
// Opens the catch block of a handler that starts at `offset` without a
// newcatch instruction (some compilers keep the exception in a local only).
void openHandlerAt(BodyState& state, std::uint32_t offset);
// The offset of the first instruction at or after `offset` that is not a
// debug instruction; -1 when the code ends or cannot be read first.
// The instructions skipped count as work of the body.
std::int64_t skipDebugInstructions(BodyState& state, std::int64_t offset);

// The exception entry a Try or Catch block stands for, or null.
const ExceptionInfo* exceptionOf(const BodyState& state, const ControlBlock& block);
// An entry that names neither a type nor a variable is a finally handler.
bool isFinallyEntry(const ExceptionInfo& entry);

// After a break or a return at the end of a case: on to the next comparison
// of the dispatch code, or out of the switch once its default has been seen.
void leaveSwitchCase(BodyState& state);
// Turns the innermost While block into a switch on `subject`; drops a
// "while(true)" header printed for it.
void openSwitch(BodyState& state, const std::string* subject);
// A switch on a value at its block's end offset: prints the labels of the
// case that begins there and moves the end to the next case. False when no
// case is left: the switch itself ends there.
bool nextCaseOfValueSwitch(BodyState& state, ControlBlock& block);
// The jump over the bodies of a switch the scan found in asc.jar's layout:
// opens the switch and goes on to read its dispatch code. False for any
// other jump.
bool openDispatchSwitch(BodyState& state, const Instruction& instruction);
// A comparison of the dispatch code being read, of `value` with `subject`:
// keeps "case value:" for its case and goes on to the next comparison. False
// for any other branch.
bool readDispatchComparison(BodyState& state, const Instruction& instruction, const ExprItem& value, ExprItem& subject);
// The jump that ends a chained dispatch being read: the switch prints its
// header and its bodies. False for any other jump.
bool closesDispatchChain(BodyState& state, const Instruction& instruction);
// Whether `target` lies past the end of the innermost switch whose bodies
// come before its dispatch code: a case's jump there leaves the switch, and
// never opens a loop, which the label of the next case would suggest.
bool leavesDispatchSwitch(BodyState& state, std::int64_t target);
// Whether `target` is where the test of the innermost do-while loop begins:
// a jump there from the loop's body, out of a switch, is a continue.
bool beginsDoWhileTest(BodyState& state, std::int64_t target);
// The innermost switch on a value when `target` is where it ends, or null.
const ControlBlock* valueSwitchEndingAt(BodyState& state, std::int64_t target);

// A jump to where an open loop continues or is left: prints "continue;" or
// "break;", naming the loop's label when a deeper loop or switch stands
// between (the label goes before the loop's header). False when `target` is
// no exit of an open loop.
// The statement that takes the exit of an open loop at `target`, innermost
// first ("break;", "continue loop1;"), or empty when `target` is none.
std::string exitStatement(BodyState& state, std::int64_t target);
// The exit of a try that ASC 2.0 takes through its finally's code, by the
// code it lands on after it (a return of a register, a jump out of a loop):
// printed where the try leaves. Code it cannot read leaves the body unstructured.
void emitFinallyExit(BodyState& state, std::uint32_t landing);
// The instructions of such a landing (or a finally's rethrow), up to the one
// that leaves, are accounted for: a print of the exit says them.
void accountForLanding(BodyState& state, std::uint32_t landing);
bool leaveLoop(BodyState& state, std::int64_t target);
// A jump that closes a loop opened at its label: closes it, and the blocks
// still open inside it. False for other jumps.
bool closesLoopAtJump(BodyState& state, std::uint32_t offset);
// A conditional branch to where an open loop is left: prints the test that
// takes it as an if around the break. False for other targets.
bool breakOnCondition(BodyState& state, const std::string& taken, std::int64_t target);
// Opens a do-while whose body begins at `head`'s label, with the exits the
// scan found for it.
void openDoWhile(BodyState& state, std::uint32_t head);
// Whether a conditional branch at `offset` is the test that closes a
// do-while; blocks still open inside it are closed first.
bool closesDoWhile(BodyState& state, std::uint32_t offset);
// A jump that ends the then-part of an if in a do-while body and goes to the
// loop's test: the rest of the body is the else part. (Where the scan
// misjudged the test, an else still says what the code does; a continue
// would skip code.) False for other jumps.
bool elseUpToDoWhileTest(BodyState& state, const Instruction& instruction, std::int64_t target);

// The condition under which a conditional branch falls through, its operands
// popped: "a < b" for ifnlt, "a" for iffalse, "!a" for iftrue.
std::string fallThroughCondition(BodyState& state, const Instruction& instruction);
// Both conditions of a conditional branch, its operands popped: the one
// under which it falls through and the one under which it is taken.
struct BranchConditions {
    std::string fallThrough;
    std::string taken;
};
BranchConditions branchConditions(BodyState& state, const Instruction& instruction);

// A store into a register or an activation slot while a for-each loop waits
// for its variable: prints the loop's header and opens its block. False when
// no loop waits.
bool storeLoopVariable(BodyState& state, ExprItem* variable, bool overNames);
// True for the value nextname or nextvalue left for a loop variable.
bool isIterationValue(const ExprItem& item);

// Whether decoding is in the test of the innermost loop, before its header.
bool inLoopTest(const BodyState& state);
// Prints the statements kept from a loop's test as statements of their own at
// `indent` (a switch's dispatch runs them once).
void flushTestEffects(BodyState& state, ControlBlock& block, int indent);
// The loop's test with the statements kept from it before it:
// "(a = next(), i++, a != null)"; a declaration among them is printed before
// the loop and its store joins the test.
std::string conditionWithEffects(BodyState& state, ControlBlock& block, const std::string& condition);
// Decoding reaches `offset`: when the update of the innermost for loop
// begins there, the lines from here on are that update.
void enterLoopUpdate(BodyState& state, std::uint32_t offset);
// A for loop closes: its update lines move into its header "for(;test;update)";
// an update that prints anything but expressions leaves it a while loop.
void finishLoopHeader(BodyState& state, ControlBlock& block);

}  // namespace tolvask
