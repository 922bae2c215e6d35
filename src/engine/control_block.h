// Open control structures of a body being decompiled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvask {

struct ExprItem;

enum class BlockKind : std::uint32_t {
    If = 0,  // an if or else part; also the root block of every body
    ForEach = 2,
    Try = 3,
    Catch = 4,  // a catch or finally handler
    While = 5,
    Switch = 6,
    With = 7,
    DoWhile = 8,
    Conditional = 9,
    Filter = 10,  // the condition of an E4X filter; prints no lines of its own
};

struct IterationState {
    std::uint32_t loopTest = 0;  // offset of the hasnext2 that tests the loop
    ExprItem* collection = nullptr;
    ExprItem* variable = nullptr;
};

// A label of a switch on a value, printed where its case begins.
struct CaseLabel {
    std::uint32_t offset = 0;
    std::string text;  // "case 2:"
};

struct SwitchState {
    std::uint32_t resumeAt = 0;
    std::uint32_t end = 0;
    bool defaultSeen = false;
    bool inCase = false;
    // A switch whose one lookupswitch picks the case by the subject's value
    // (Haxe's switch on an enum index): no dispatch code, the cases follow
    // in offset order and each jumps to `end`. The labels not printed yet.
    bool onValue = false;
    std::vector<CaseLabel> labelsAhead;
    // A switch in asc.jar's layout: while its dispatch code is read, the
    // offset of the jump over its bodies and the case texts read so far (by
    // the case's place); then, like a switch on a value, its bodies in code
    // order, which end where the dispatch code begins.
    std::int64_t readingDispatchOf = -1;
    std::vector<std::string> caseTexts;
    std::uint32_t bodiesEnd = 0;
};

struct ConditionalState {
    ExprItem* whenTrue = nullptr;
    ExprItem* whenFalse = nullptr;
};

// What a filter's condition is read on top of: the list, and the && or ||
// being built around the filter, set aside while the condition builds its own.
struct FilterState {
    ExprItem* list = nullptr;
    std::string outerPrefix;
    std::size_t outerPrefixDepth = 0;
    const ExprItem* outerShortCircuitCopy = nullptr;
};

struct ControlBlock {
    // If, ForEach and While take `argument` as their end offset; Try and Catch
    // as their exception index; other kinds ignore it.
    ControlBlock(BlockKind kind, std::uint32_t argument);

    BlockKind kind;
    std::uint32_t end = 0;
    std::uint32_t elseEnd = 0;
    std::int32_t handlerIndex = -1;
    bool started = false;
    bool whileTrueEmitted = false;
    // Closing the block prints "}": a while loop's brace waits for its header.
    bool braced = true;
    // A catch block of a handler that has no newcatch instruction.
    bool implicitCatch = false;
    std::uint32_t resumeAt = 0;
    // A do-while loop: the label its test branches back to.
    std::uint32_t loopStart = 0;
    // A do-while's branch back, which alone closes it (0: unknown, the first
    // branch closes it), and where its continues and breaks go.
    std::uint32_t backBranch = 0;
    std::uint32_t continueAt = 0;
    std::uint32_t breakAt = 0;
    // A for loop (While): where its update begins (0 for a while loop), and
    // once decoding is there, the first line the update printed.
    std::uint32_t update = 0;
    bool inUpdate = false;
    std::size_t updateLinesFrom = 0;
    // The line of the block's header: a for loop's is completed with the
    // update when the loop closes, and a label goes before it once a jump
    // from a deeper loop or switch leaves it; the label, once printed.
    std::size_t headerLine = 0;
    std::string label;
    // Statements met in a loop's test before its header (stores, steps, calls
    // left on no stack): they run before each test, so the test's comma
    // expression holds them.
    std::vector<std::string> testEffects;
    // Where an if's "else" line was printed, and how many lines had been
    // inserted above by then (kNoElse: no else part).
    static constexpr std::size_t kNoElse = static_cast<std::size_t>(-1);
    std::size_t elseLine = kNoElse;
    std::size_t elseInsertions = 0;
    std::unique_ptr<IterationState> iteration;
    std::unique_ptr<SwitchState> switchState;
    std::unique_ptr<ConditionalState> conditional;
    std::unique_ptr<FilterState> filter;
    std::string condition;
};

}  // namespace tolvask
