// E4X filters: the scan that finds the compiler's filter loops, the
// checkfilter handler that starts reading one, and the end of its condition.
#include "engine/e4x_filters.h"

#include <algorithm>
#include <vector>

#include "abc/abc_file.h"
#include "abc/constant_pool.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/handlers.h"
#include "engine/opcodes.h"
#include "names/multiname_text.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// A condition longer than this is no filter anyone wrote; the bound keeps the
// scan of a hostile body, full of loops that look like filters, linear.
constexpr std::uint32_t kMaxConditionBytes = 4096;

// One instruction as the scan needs it.
struct Step {
    std::uint32_t offset = 0;
    std::uint32_t end = 0;
    std::uint8_t opcode = 0;
    std::uint32_t index = 0;
    std::uint32_t second = 0;
    std::uint8_t byte = 0;
    std::int64_t target = -1;  // of a branch or jump
};

// The register a getlocal reads or a setlocal writes, or -1.
std::int64_t registerOf(const Step& step, std::uint8_t longForm, std::uint8_t shortBase) {
    if (step.opcode == longForm) {
        return step.index;
    }
    if (step.opcode >= shortBase && step.opcode < shortBase + 4) {
        return step.opcode - shortBase;
    }
    return -1;
}
std::int64_t readRegister(const Step& step) { return registerOf(step, 0x62, 0xD0); }
std::int64_t writtenRegister(const Step& step) { return registerOf(step, 0x63, 0xD4); }

// Reads the code of one body in steps, debug instructions skipped.
class StepReader {
public:
    // A counting reader charges each instruction it reads to the body's work.
    StepReader(BodyState& state, bool counting) : state_(state), counting_(counting) {}

    // The instruction at `offset`, or at the first one after it that is no
    // debug instruction. False at the end of the code or where it cannot be read.
    bool at(std::uint32_t offset, Step& step) const {
        std::span<const std::uint8_t> code = state_.body.code;
        Instruction instruction;
        while (offset < code.size()) {
            const OpcodeRow* row = opcodeRow(code[offset]);
            if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
                return false;
            }
            if (counting_) {
                state_.spend(1);
            }
            if (!isDebugOpcode(instruction.opcode)) {
                step.offset = offset;
                step.end = offset + instruction.length;
                step.opcode = instruction.opcode;
                step.index = instruction.index;
                step.second = instruction.second;
                step.byte = instruction.byte;
                step.target = instruction.opcode == kJump || isConditionalBranch(instruction.opcode)
                                  ? branchTarget(instruction)
                                  : -1;
                return true;
            }
            offset += instruction.length;
        }
        return false;
    }
    // The instruction after `step`.
    bool next(Step& step) const { return at(step.end, step); }

    bool nameIs(std::uint32_t multiname, std::string_view name) const {
        return multinameText(state_.abc, multiname).nameText == name;
    }
    bool emptyString(std::uint32_t index) const {
        const std::string* text = state_.abc.stringAt(index);
        return text && text->empty();
    }

private:
    BodyState& state_;
    bool counting_;
};

// `new XMLList("")`, as a literal `<></>` or a call builds it; `step` is left
// on its last instruction.
bool readsNewList(const StepReader& reader, Step& step) {
    if (step.opcode == kFindPropStrict && reader.nameIs(step.index, "XMLList")) {
        std::uint32_t name = step.index;
        if (!reader.next(step)) {
            return false;
        }
        if (step.opcode == kPushString) {
            return reader.emptyString(step.index) && reader.next(step) && step.opcode == kConstructProp &&
                   step.index == name && step.second == 1;
        }
        if (step.opcode != kGetProperty || step.index != name) {
            return false;
        }
    } else if (step.opcode != kGetLex || !reader.nameIs(step.index, "XMLList")) {
        return false;
    }
    return reader.next(step) && step.opcode == kPushString && reader.emptyString(step.index) && reader.next(step) &&
           step.opcode == kConstruct && step.index == 1;
}

// What the scan knows of a filter loop while it reads it.
struct LoopParts {
    std::int64_t list = -1;   // the register holding the list
    std::int64_t result = -1; // the new list
    std::int64_t index = -1;  // hasnext2's index register
    std::uint32_t body = 0;   // where the back branch goes
    std::uint32_t test = 0;   // the hasnext2
    FilterLoop loop;
};

// From the checkfilter to the jump to the loop's test.
bool readHead(const StepReader& reader, std::uint32_t checkFilter, LoopParts& parts) {
    Step step;
    if (!reader.at(checkFilter, step) || step.opcode != kCheckFilter || !reader.next(step)) {
        return false;
    }
    if (step.opcode == kCoerceA && !reader.next(step)) {
        return false;
    }
    parts.list = writtenRegister(step);
    if (parts.list < 0 || !reader.next(step)) {
        return false;
    }
    // The index may be set to 0 here rather than before the list is read.
    if (step.opcode == kPushByte && step.byte == 0 &&
        !(reader.next(step) && writtenRegister(step) >= 0 && reader.next(step))) {
        return false;
    }
    if (!readsNewList(reader, step) || !reader.next(step)) {
        return false;
    }
    parts.result = writtenRegister(step);
    if (parts.result < 0 || !reader.next(step) || step.opcode != kJump || step.target <= step.end) {
        return false;
    }
    parts.body = step.end;
    parts.test = static_cast<std::uint32_t>(step.target);
    return true;
}

// From the loop body's first instruction to the pushwith of the item: the
// item read by nextvalue, kept in registers, pushed as a scope.
bool readItemScope(const StepReader& reader, LoopParts& parts) {
    Step step;
    if (!reader.at(parts.body, step)) {
        return false;
    }
    if (step.opcode == kLabel && !reader.next(step)) {
        return false;
    }
    if (readRegister(step) != parts.list || !reader.next(step)) {
        return false;
    }
    parts.index = readRegister(step);
    if (parts.index < 0 || !reader.next(step) || step.opcode != kNextValue) {
        return false;
    }
    // setlocal item; getlocal item; dup; setlocal scope copy; pushwith
    for (int count = 0; count < 8; ++count) {
        if (!reader.next(step)) {
            return false;
        }
        if (step.opcode == kPushWith) {
            parts.loop.conditionStart = step.end;
            return true;
        }
        bool keeps = writtenRegister(step) >= 0 || readRegister(step) >= 0 || step.opcode == kDup ||
                     step.opcode == kCoerceA || step.opcode == kCoerce;
        if (!keeps) {
            return false;
        }
    }
    return false;
}

// From the condition to the loop's test: the condition's branches stay inside
// it, and after its last branch come the store of the item into the new list,
// the popscope and kills.
bool readCondition(const StepReader& reader, LoopParts& parts) {
    std::vector<Step> steps;
    Step step;
    std::uint32_t offset = parts.loop.conditionStart;
    for (;;) {
        if (!reader.at(offset, step) || step.offset - parts.loop.conditionStart > kMaxConditionBytes) {
            return false;
        }
        if (step.offset >= parts.test) {
            break;
        }
        steps.push_back(step);
        offset = step.end;
    }
    // Debug instructions may stand just before the test; nothing else may.
    if (step.offset != parts.test) {
        return false;
    }
    std::size_t last = steps.size();
    while (last > 0 && steps[last - 1].opcode == kKill) {
        --last;
    }
    // popscope, then getlocal result, getlocal index, getlocal item, setproperty before it.
    if (last < 6 || steps[last - 1].opcode != kPopScope || steps[last - 2].opcode != kSetProperty ||
        readRegister(steps[last - 3]) < 0 || readRegister(steps[last - 4]) < 0 ||
        readRegister(steps[last - 5]) != parts.result) {
        return false;
    }
    const Step& branch = steps[last - 6];
    if (!isConditionalBranch(branch.opcode) || branch.target != steps[last - 1].offset) {
        return false;
    }
    parts.loop.conditionEnd = branch.offset;
    for (std::size_t i = 0; i + 6 < last; ++i) {
        const Step& inner = steps[i];
        bool outside = inner.target >= 0 && (inner.target <= parts.loop.conditionStart ||
                                             inner.target > parts.loop.conditionEnd);
        if (outside || inner.opcode == kLookupSwitch) {
            return false;
        }
    }
    return true;
}

// From the loop's test to the read of the result: hasnext2, the back branch,
// kills, getlocal result and its kill.
bool readTail(const StepReader& reader, LoopParts& parts) {
    Step step;
    if (!reader.at(parts.test, step) || step.opcode != kHasNext2 || step.index != parts.list ||
        step.second != parts.index || !reader.next(step) || step.opcode != kIfTrue || step.target != parts.body ||
        !reader.next(step)) {
        return false;
    }
    while (step.opcode == kKill) {
        if (!reader.next(step)) {
            return false;
        }
    }
    if (readRegister(step) != parts.result) {
        return false;
    }
    parts.loop.resumeAt = step.end;
    if (reader.next(step) && step.opcode == kKill && step.index == parts.result) {
        parts.loop.resumeAt = step.end;
    }
    return true;
}

// No try range or handler begins or ends inside the loop: the pass steps over
// most of it.
bool outsideExceptions(const BodyState& state, std::uint32_t from, std::uint32_t to) {
    auto inside = [&](std::uint32_t offset) { return offset > from && offset < to; };
    return std::none_of(state.body.exception.begin(), state.body.exception.end(), [&](const ExceptionInfo& entry) {
        return inside(entry.from) || inside(entry.to) || inside(entry.target);
    });
}

}  // namespace

void findFilterLoops(BodyState& state) {
    std::span<const std::uint8_t> code = state.body.code;
    // One reading of the body, like the scan for temporaries; the loops that
    // look like filters are read again, and that counts.
    const StepReader scan(state, false);
    const StepReader reader(state, true);
    // The last "pushbyte 0; setlocal r" of each register, by its offset and end.
    std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> zeroStores;
    Step previous;
    Step step;
    for (std::uint32_t offset = 0; offset < code.size() && scan.at(offset, step); offset = step.end) {
        std::int64_t written = writtenRegister(step);
        if (written >= 0 && previous.opcode == kPushByte && previous.byte == 0 && previous.end == step.offset) {
            zeroStores[static_cast<std::uint32_t>(written)] = {previous.offset, step.end};
        }
        previous = step;
        if (step.opcode != kCheckFilter) {
            continue;
        }
        LoopParts parts;
        if (!readHead(reader, step.offset, parts) || !readItemScope(reader, parts) || !readCondition(reader, parts) ||
            !readTail(reader, parts) || !outsideExceptions(state, step.offset, parts.loop.resumeAt)) {
            continue;
        }
        state.filterLoops[step.offset] = parts.loop;
        auto store = zeroStores.find(static_cast<std::uint32_t>(parts.index));
        if (store != zeroStores.end()) {
            state.filterIndexStores[store->second.first] = store->second.second;
            zeroStores.erase(store);
        }
    }
}

bool skipFilterIndexStore(BodyState& state, const Instruction& instruction) {
    auto found = state.filterIndexStores.find(instruction.offset);
    if (found == state.filterIndexStores.end()) {
        return false;
    }
    state.accountFor(instruction.offset, found->second);
    state.next = found->second;
    return true;
}

std::uint32_t finishFilter(BodyState& state, std::uint32_t offset) {
    ControlBlock& block = state.innermost();
    std::uint32_t resumeAt = block.resumeAt;
    std::span<const std::uint8_t> code = state.body.code;
    const OpcodeRow* row = opcodeRow(code[offset]);
    Instruction branch;
    std::string condition;
    if (row && decodeInstruction(code.data(), code.size(), offset, *row, branch)) {
        condition = fallThroughCondition(state, branch);
    }
    condition = state.conditionPrefix + condition;
    std::unique_ptr<FilterState> filter = std::move(block.filter);
    state.blockStack.pop_back();
    state.conditionPrefix = std::move(filter->outerPrefix);
    state.conditionPrefixDepth = filter->outerPrefixDepth;
    state.shortCircuitCopy = filter->outerShortCircuitCopy;
    std::string text = receiverText(filter->list->text) + ".(" + condition + ")";
    boundText(text);
    ExprItem* value = state.makeTyped("XMLList", std::move(text));
    value->hasEffect = true;
    state.push(value);
    return resumeAt;
}

namespace handlers {

// A filter loop the scan found: the list is on the stack; the condition is
// read next, up to the branch where the filter block ends.
void checkFilter(BodyState& state, const Instruction& instruction) {
    auto found = state.filterLoops.find(instruction.offset);
    if (found == state.filterLoops.end()) {
        return;
    }
    const FilterLoop& loop = found->second;
    // The loop's code is the filter expression: its condition is read
    // below, the rest stands for ".(...)".
    state.accountFor(instruction.offset, loop.resumeAt);
    ControlBlock block(BlockKind::Filter, 0);
    block.end = loop.conditionEnd;
    block.resumeAt = loop.resumeAt;
    block.braced = false;
    block.filter = std::make_unique<FilterState>();
    block.filter->list = state.pop();
    block.filter->outerPrefix = std::move(state.conditionPrefix);
    state.conditionPrefix.clear();
    block.filter->outerPrefixDepth = state.conditionPrefixDepth;
    block.filter->outerShortCircuitCopy = state.shortCircuitCopy;
    state.blockStack.push_back(std::move(block));
    follow(state, loop.conditionStart);
}

}  // namespace handlers
}  // namespace tolvask
