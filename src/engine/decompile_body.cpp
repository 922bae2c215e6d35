#include "engine/use_namespaces.h"
#include "engine/decompile_body.h"

#include <algorithm>
#include <cstdio>

#include "abc/abc_file.h"
#include "engine/body_names.h"
#include "engine/body_check.h"
#include "engine/body_scan.h"
#include "engine/condition_chains.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/e4x_filters.h"
#include "engine/flow_graph.h"
#include "engine/instruction.h"
#include "engine/local_types.h"
#include "engine/state_machine.h"
#include "engine/steps.h"
#include "engine/value_joins.h"
#include "engine/switch_scan.h"
#include "names/multiname_text.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// Deeper blocks are no source anyone reads: a hostile body that opens one
// block per branch would otherwise print lines of tens of thousands of TABs.
constexpr std::size_t kMaxBlockDepth = 256;

constexpr const char* kClassWorkLine = "// TODO: decoding stopped: the class took too much work";

void setUpRegisters(BodyState& state) {
    std::string registerZero = "this";
    if (state.isStatic) {
        registerZero = multinameText(state.abc, state.className).nameText;
    }
    state.registers[0] = state.make(state.className, registerZero);
    state.names = variableNames(state.abc, state.methodIndex);
    if (!state.method) {
        return;
    }
    const MethodInfo& method = *state.method;
    std::size_t count = method.param_type.size();
    for (std::size_t j = 0; j < count && j + 1 < kRegisterCount; ++j) {
        state.registers[j + 1] = state.make(method.param_type[j], state.names.parameters[j]);
    }
    if (count + 1 < kRegisterCount) {
        if (method.flags & MethodFlag::NeedRest) {
            state.registers[count + 1] = state.make(0, state.names.rest);
        }
        if (method.flags & MethodFlag::NeedArguments) {
            state.registers[count + 1] = state.make(0, "arguments");
        }
    }
    for (ExprItem* item : state.registers) {
        if (item) {
            item->isVariable = true;
        }
    }
}

void stopDecoding(BodyState& state, const std::string& line) {
    state.stopped = true;
    state.emit(line);
    closeAllBlocks(state);
}

std::string unrecognisedLine(std::uint8_t opcode) {
    char line[64];
    std::snprintf(line, sizeof line, "// TODO: Unrecognized command 0x%02x", opcode);
    return line;
}

void runInstructions(BodyState& state) {
    std::span<const std::uint8_t> code = state.body.code;
    // Decoding may go backwards (loops), and try ranges, handlers and blocks
    // make it print lines and look ahead: whatever the code does, a body ends
    // after a fixed amount of work per byte.
    const std::uint64_t budget = bodyWork(code.size());
    const std::size_t textBound = state.context.bodyTextBound;
    std::uint32_t offset = 0;
    if (state.context.work.exhausted()) {
        stopDecoding(state, kClassWorkLine);
        return;
    }
    Instruction instruction;
    while (offset < code.size()) {
        offset = closeEndedBlocks(state, offset);
        if (offset >= code.size()) {
            break;
        }
        openHandlerAt(state, offset);
        openTryAt(state, offset);
        std::uint8_t opcode = code[offset];
        const OpcodeRow* row = opcodeRow(opcode);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            stopDecoding(state, unrecognisedLine(opcode));
            return;
        }
        state.next = offset + instruction.length;
        if (offset < state.decoded.size()) {
            state.decoded[offset] = true;
        }
        state.branched = state.branched || isJumpOrBranch(opcode) || opcode == kLookupSwitch;
        row->handler(state, instruction);
        if (state.rejected) {
            stopDecoding(state, unrecognisedLine(opcode));
            return;
        }
        if (state.blockStack.size() > kMaxBlockDepth) {
            stopDecoding(state, "// TODO: decoding stopped: blocks nested too deep");
            return;
        }
        if (state.context.itemPool.bytesMade() > textBound) {
            stopDecoding(state, "// TODO: decoding stopped: the text of this body grew too large");
            return;
        }
        if ((isConditionalBranch(opcode) || isGetLocal(opcode)) && state.keepPreviousOpcode) {
            state.keepPreviousOpcode = false;
        } else if (!keepsPreviousOpcode(opcode)) {
            state.previousOpcode = opcode;
        }
        ++state.instructionCount;
        offset = state.next;
        // A lookupswitch reads all its cases each time it is decoded.
        state.spend(1 + instruction.caseOffsets.size());
        if (state.context.work.exhausted()) {
            stopDecoding(state, kClassWorkLine);
            return;
        }
        if (state.work > budget) {
            stopDecoding(state, "// TODO: decoding stopped: this body does not come to an end");
            return;
        }
    }
    abandonValueJoins(state);
    closeAllBlocks(state);
}

}  // namespace

namespace {

// Sets a body's state up as the pass and the state machine both need it.
void setUpState(BodyState& state, int baseIndent, bool nested, std::uint32_t className, std::uint32_t methodIndex,
                bool isStatic, bool isInitializer) {
    state.baseIndent = baseIndent;
    state.nested = nested;
    state.className = className;
    state.methodIndex = methodIndex;
    state.isStatic = isStatic;
    state.isInitializer = isInitializer;
    state.blockStack.emplace_back(BlockKind::If, static_cast<std::uint32_t>(state.body.code.size()));
    state.scopeBase = state.context.scopeList.size();
    setUpRegisters(state);
}

// Whether a jump or branch goes back to a block at or before its own.
bool entersBackward(const FlowGraph& graph) {
    for (const FlowBlock& block : graph.blocks) {
        for (std::uint32_t to : block.successors) {
            if (graph.blocks[to].start <= block.start) {
                return true;
            }
        }
    }
    return false;
}

// What the pass did with the body, for the check against its graph.
PrintedBody printedBody(const BodyState& state, const LineList& lines, std::size_t firstLine) {
    PrintedBody printed;
    printed.lines = &lines;
    printed.firstLine = firstLine;
    printed.decoded = &state.decoded;
    printed.unstructured = state.unstructured;
    const auto& exceptions = state.body.exception;
    for (std::size_t i = 0; i < exceptions.size(); ++i) {
        if (i < state.scan.rethrowOnly.size() && state.scan.rethrowOnly[i]) {
            printed.droppedHandlers.push_back(exceptions[i].target);
        }
        printed.hasFinally = printed.hasFinally || isFinallyEntry(exceptions[i]);
    }
    return printed;
}

void finishBody(PrintContext& context, bool nested, std::size_t enclosingTextBound) {
    context.activeMethods.pop_back();
    context.bodyTextBound = enclosingTextBound;
    if (!nested) {
        context.scopeList.clear();
        context.itemPool.release();
    }
}

// The pass over the body in offset order, with the scans it needs first.
void runPass(BodyState& state) {
    findTemporaries(state);
    findDispatchSwitches(state);
    scanBody(state);
    findLocalTypes(state);
    findFilterLoops(state);
    findValueBranches(state);
    findConditionChains(state);
    printUseNamespaces(state);
    state.decoded.assign(state.body.code.size(), false);
    runInstructions(state);
}

}  // namespace

void decompileBody(PrintContext& context, int baseIndent, bool nested, std::uint32_t className,
                   std::uint32_t methodIndex, bool isStatic, bool isInitializer) {
    AbcFile& abc = *context.currentAbc;
    const MethodBodyInfo* body = abc.findMethodBody(methodIndex);
    if (!body) {
        return;
    }
    if (!nested) {
        context.scopeList.clear();
    }
    const std::size_t scopeDepth = context.scopeList.size();
    context.work.grant(methodIndex, body->code.size());
    // A closure shares the item pool with the body around it, and may fill
    // it as far as that body may.
    const std::size_t enclosingTextBound = context.bodyTextBound;
    context.bodyTextBound = nested ? std::max(enclosingTextBound, bodyTextBound(body->code.size()))
                                   : bodyTextBound(body->code.size());
    context.activeMethods.push_back(methodIndex);

    LineList& lines = *context.currentLines;
    const std::size_t firstLine = lines.size();
    const std::size_t declaredSlots = context.declaredSlotOrder.size();
    BodyState state(context, abc, *body, abc.methodAt(methodIndex));
    setUpState(state, baseIndent, nested, className, methodIndex, isStatic, isInitializer);
    runPass(state);
    // Code without a jump, a branch, a switch or an exception range is one
    // block: the pass prints it as it runs. Other code is checked against
    // its flow graph.
    if (!state.branched && body->exception.empty()) {
        finishBody(context, nested, enclosingTextBound);
        return;
    }
    const FlowGraph graph = buildFlowGraph(body->code, body->exception);
    std::optional<FlowFault> fault = irreducibleLoop(graph);
    // A lookupswitch no structure reads may have sent the pass round in
    // circles until its work ran out: the state machine says it all the same.
    if (!fault && (!state.stopped || state.unstructured >= 0) && !context.work.exhausted()) {
        fault = checkPrintedBody(graph, printedBody(state, lines, firstLine));
    }
    if (fault && canPrintStateMachine(graph)) {
        // What the pass printed does not say what the code does: it goes,
        // and the body prints in the form that needs no structure.
        auto printMachine = [&](const std::vector<int>* depths, std::vector<int>* learned) {
            lines.truncate(firstLine);
            context.forgetDeclaredSlots(declaredSlots);
            context.scopeList.resize(scopeDepth);
            BodyState machine(context, abc, *body, abc.methodAt(methodIndex));
            setUpState(machine, baseIndent, nested, className, methodIndex, isStatic, isInitializer);
            findLocalTypes(machine);
            printStateMachine(machine, graph, fault->what, depths, learned);
        };
        // Printed in offset order, a block entered only by a jump back finds
        // the stack as that jump leaves it: a first print learns how deep.
        std::vector<int> depths;
        if (entersBackward(graph)) {
            printMachine(nullptr, &depths);
        }
        printMachine(depths.empty() ? nullptr : &depths, nullptr);
    } else if (fault) {
        lines.insertLine(firstLine, baseIndent,
                         "// TODO: " + fault->what + ": the lines below may not say what the code does");
    }
    finishBody(context, nested, enclosingTextBound);
}

}  // namespace tolvask
