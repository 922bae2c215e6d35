// One decoded instruction and the state of the body it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/body_names.h"
#include "engine/body_scan.h"
#include "engine/condition_chains.h"
#include "engine/control_block.h"
#include "engine/expr_item.h"
#include "engine/local_type.h"

namespace tolvask {

class AbcFile;
struct ExceptionInfo;
struct MethodBodyInfo;
struct MethodInfo;
struct PrintContext;

struct Instruction {
    std::uint32_t offset = 0;
    std::uint8_t opcode = 0;
    std::uint32_t length = 1;  // bytes, opcode included
    // Operands in code order, as the instruction's row lays them out.
    std::uint32_t index = 0;   // first u30 (multiname, register, count, constant, method, ...)
    std::uint32_t second = 0;  // second u30 (argument count, index register)
    std::int32_t offsetOperand = 0;  // s24 branch displacement, or lookupswitch default
    std::uint8_t byte = 0;     // u8 operand
    std::vector<std::int32_t> caseOffsets;  // lookupswitch
};

// The number of registers a body can name.
inline constexpr std::size_t kRegisterCount = 260;

// A Vector constructed with a length, whose elements are being stored one by
// one (engine/vector_literals.cpp).
struct VectorLiteral {
    std::string typeText;
    std::string elementsText;  // "new <T>[" and the elements stored so far
    std::uint32_t length = 0;
    std::uint32_t filled = 0;
};

// The markup an XML literal's string is being joined from
// (engine/xml_literals.cpp): the literal's text so far, with `{expr}` where
// the source put an expression.
struct XmlMarkup {
    std::string text;
    // Every part can stand in a literal: its constants hold no brace, and
    // each expression sits where a literal would have escaped it or names a tag.
    bool literal = true;
    // An escaped attribute value: the quotes the compiler put around it go.
    bool attributeValue = false;
    char openQuote = 0;  // the quote the next constant part must start with
};

// An E4X filter loop the scan before the pass found (engine/e4x_filters.cpp):
// the offsets the pass jumps between.
struct FilterLoop {
    std::uint32_t conditionStart = 0;  // after the pushwith of the item
    std::uint32_t conditionEnd = 0;    // the branch that skips the item's store
    std::uint32_t resumeAt = 0;        // after the read of the result
};

// A && or || whose right side is being worked out (engine/value_joins.cpp).
struct OpenValueJoin {
    std::uint32_t target = 0;  // where the two paths meet
    std::string left;
    std::uint32_t leftType = 0;
    const char* joiner = "";
    // The blocks open and the stack's depth once the right side is on it.
    std::size_t blockDepth = 0;
    std::size_t stackDepth = 0;
};

// A switch as asc.jar lays it out, found by the scan before the pass
// (engine/switch_scan.cpp): a jump over the case bodies to the dispatch code,
// whose comparisons each push the number of a case for the lookupswitch that
// ends it. The bodies keep the source's order, so its defaults in the middle,
// fall-throughs and cases sharing a body read straight off the offsets.
struct DispatchCase {
    std::uint32_t comparison = 0;  // the ifstrictne, or the default's iffalse; 0: no comparison
    std::uint32_t body = 0;        // where the lookupswitch sends the case's number
    bool isDefault = false;
};

struct DispatchSwitch {
    std::uint32_t bodies = 0;    // the first case body, just after the jump
    std::uint32_t dispatch = 0;  // the dispatch code, where the bodies end
    std::uint32_t end = 0;       // after the lookupswitch: where a break goes
    std::vector<DispatchCase> cases;  // in the order of the dispatch code, the source's
    // A dispatch with no lookupswitch: each comparison branches back to its
    // body (an ifstricteq on the subject), and a jump ends the chain, to the
    // default's body or past the switch. `last` is that jump.
    bool chained = false;
    std::uint32_t last = 0;
};

// The working state of one body being decompiled.
class BodyState {
public:
    BodyState(PrintContext& context, AbcFile& abc, const MethodBodyInfo& body, const MethodInfo* method);

    PrintContext& context;
    AbcFile& abc;
    const MethodBodyInfo& body;
    const MethodInfo* method;  // null when the body names no method signature

    int baseIndent = 0;
    bool nested = false;
    std::uint32_t className = 0;
    std::uint32_t methodIndex = 0;
    bool isStatic = false;
    bool isInitializer = false;
    // An initializer of no class is a script's: what it returns is the
    // value of its last statement, which nothing reads.
    bool initialisesScript() const { return isStatic && isInitializer && className == 0 && !nested; }
    // A static initializer's stores before this class trait print as statements.
    std::size_t initialValuesFrom = 0;

    std::array<ExprItem*, kRegisterCount> registers{};
    // Registers the body kills: the compiler's own temporaries, found by a
    // scan before the pass.
    std::vector<bool> temporaries;
    // Labels printed so far: the next is "loop" and one more.
    std::uint32_t labelCount = 0;
    // What the stores into each register say of its type (engine/local_types.cpp).
    std::vector<LocalType> localTypes;
    std::vector<ExprItem*> exprStack;
    std::vector<ControlBlock> blockStack;
    std::string conditionPrefix;
    std::uint8_t previousOpcode = 0;
    bool keepPreviousOpcode = false;
    std::uint32_t instructionCount = 0;
    // Offsets of the instructions the pass has decoded or left out on
    // purpose, for the check of the printed body against its flow graph.
    std::vector<bool> decoded;
    // Set when decoding stopped short (a budget ran out, a marker ends it).
    bool stopped = false;
    // Printed as a state machine: its cases are blocks run in any order, so
    // a function made in one is a value made there, not a declaration.
    bool inStateMachine = false;
    // Set once the pass has decoded a jump, a branch or a lookupswitch.
    bool branched = false;
    // The offset of an instruction whose ways on no structure printed says
    // (a lookupswitch on a value outside any switch), or -1.
    std::int64_t unstructured = -1;
    // Instructions decoded, lines printed and instructions looked at ahead.
    std::uint64_t work = 0;
    std::uint32_t junkCount = 0;
    ExprItem* pendingSwitchSubject = nullptr;
    // The copy of a && or || operand that the short-circuit branch leaves for
    // the pop after it: the operand is in the condition already.
    const ExprItem* shortCircuitCopy = nullptr;
    // The stack depth of the operand that conditionPrefix joins.
    std::size_t conditionPrefixDepth = 0;
    // The branches of the conditions made of several, by offset (found by a
    // scan before the pass), and the parts of the one being read.
    std::unordered_map<std::uint32_t, ChainBranch> chainBranches;
    std::vector<ConditionPart> conditionParts;
    // An inclocal or declocal whose variable the next instruction reads: that
    // read is "++i" or "--i" (the sign), when it is decoded at that offset.
    std::uint32_t steppedRead = 0;
    const char* steppedReadSign = nullptr;
    bool catchLocalStored = false;
    bool catchSlotCaptured = false;
    std::uint32_t catchSlotId = 0;
    ExprItem* catchSlotItem = nullptr;
    std::unordered_map<const ExprItem*, VectorLiteral> vectorLiterals;
    std::unordered_map<const ExprItem*, XmlMarkup> xmlMarkup;
    // E4X filter loops by the offset of their checkfilter, and the stores of
    // their index registers made before it (offset -> the offset after them).
    std::unordered_map<std::uint32_t, FilterLoop> filterLoops;
    std::unordered_map<std::uint32_t, std::uint32_t> filterIndexStores;
    // The branches that leave a value where they go, by offset (-> target),
    // from a scan before the pass; the && and || values open, innermost last.
    std::unordered_map<std::uint32_t, std::uint32_t> valueBranches;
    std::vector<OpenValueJoin> openValueJoins;
    // Switches in asc.jar's layout by the offset of the jump over their
    // bodies, and the comparisons of their dispatch code by offset: the
    // switch's jump and the case's place in its list.
    std::unordered_map<std::uint32_t, DispatchSwitch> dispatchSwitches;
    std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::size_t>> dispatchComparisons;
    // The names of the body's parameters and locals, and the names no
    // variable of the body may take.
    BodyNames names;
    // What the scans before the pass found (engine/body_scan.cpp).
    BodyScan scan;
    // A closure's scope stack starts empty: its getscopeobject counts from
    // the first scope it pushes itself, not from those of the body around it.
    std::size_t scopeBase = 0;

private:
    static std::uint64_t rangeKey(const ExceptionInfo& entry);

    // offset -> the first entry of each range starting there, the widest
    // range first: nested trys that begin together open outside in.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> tryStarts_;
    std::unordered_map<std::uint32_t, std::uint32_t> handlerStarts_;  // offset -> first entry
    std::unordered_map<std::uint64_t, std::uint32_t> handlerEnds_;    // try range -> end of its handlers

public:
    // Where decoding goes on after the current instruction; a handler that
    // changes the flow sets it.
    std::uint32_t next = 0;
    // Set by a handler that cannot use its instruction (a constant index
    // outside its table, say): the body then ends as at an unrecognised opcode.
    bool rejected = false;

    // The first exception entry whose try range, or whose handler, starts
    // at `offset`; null when none does.
    const ExceptionInfo* tryStartingAt(std::uint32_t offset) const;
    const ExceptionInfo* handlerStartingAt(std::uint32_t offset) const;
    // The first entry of every distinct range starting at `offset`, the
    // widest first (empty when none starts there).
    std::span<const std::uint32_t> rangesStartingAt(std::uint32_t offset) const;
    std::uint32_t indexOf(const ExceptionInfo& entry) const;
    // Where the handlers of an entry's try range end, once the jump at the
    // end of the range has told (0 until then); every entry of one range
    // shares it.
    std::uint32_t handlerEnd(const ExceptionInfo& entry) const;
    void setHandlerEnd(const ExceptionInfo& entry, std::uint32_t end);

    ExprItem* make(std::uint32_t type, std::string text);
    // An item typed by the QName of that name in the empty namespace (0 when there is none).
    ExprItem* makeTyped(const char* typeName, std::string text);
    // The top item, removed. An empty stack (malformed code) gives an empty untyped item.
    ExprItem* pop();
    void push(ExprItem* item) { exprStack.push_back(item); }
    // Values left on the stack where the body leaves (a return, a throw):
    // optimising compilers leave a statement call's value there unpopped.
    // Those that may do something print as statements, oldest first, and
    // leave the stack; the rest stay.
    void emitLeftovers();

    ControlBlock& innermost() { return blockStack.back(); }
    bool catchBlockOpen() const;
    // Statements of the innermost block, and the headers of the block itself.
    // Statements of a loop's test, met before the loop's header, stand at the
    // indent of the code around the loop.
    int statementIndent() const {
        bool inLoopTest = !blockStack.empty() && blockStack.back().kind == BlockKind::While && !blockStack.back().braced;
        return baseIndent + static_cast<int>(blockStack.size()) - (inLoopTest ? 2 : 1);
    }
    int headerIndent() const { return baseIndent + static_cast<int>(blockStack.size()) - 2; }
    // Appends a statement at the statement indent; in a loop's test, before
    // the loop's header, the loop keeps it for its test.
    void emit(std::string text);
    void emitAt(int indent, std::string text);
    // The instructions in [from, to) are left out on purpose: a rule read
    // them otherwise, or the source never wrote them.
    void accountFor(std::int64_t from, std::int64_t to);
    // Counts work for the body and for its class.
    void spend(std::uint64_t units);
    // The code byte at `offset`, or -1 past the end.
    int codeByte(std::int64_t offset) const;
};

using Handler = void (*)(BodyState& state, const Instruction& instruction);

}  // namespace tolvask
