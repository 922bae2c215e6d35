// Loops over the values or the names of a collection: hasnext2, nextname,
// nextvalue, and the store that names the loop variable.
#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

constexpr const char* kNextName = "__nextname";
constexpr const char* kNextValue = "__nextvalue";

bool isNextItemText(const std::string& text) { return text == kNextName || text == kNextValue; }

}  // namespace

bool isIterationValue(const ExprItem& item) { return isNextItemText(item.text); }

bool storeLoopVariable(BodyState& state, ExprItem* variable, bool overNames) {
    ControlBlock& block = state.innermost();
    if (!block.iteration) {
        return false;
    }
    IterationState& loop = *block.iteration;
    loop.variable = variable;
    for (ExprItem*& entry : state.exprStack) {
        if (isNextItemText(entry->text)) {
            entry = variable;
        }
    }
    const std::string collection = loop.collection ? loop.collection->text : std::string();
    std::string header = formatTwoTexts(overNames ? "for(%s in %s)" : "for each(%s in %s)", variable->text, collection);
    boundText(header);
    openBlock(state, ControlBlock(BlockKind::ForEach, loop.loopTest), std::move(header));
    return true;
}

namespace handlers {

// The test of a for-each loop consumes this value; elsewhere it shows what
// the instruction asks.
void hasNext2(BodyState& state, const Instruction& instruction) {
    auto registerText = [&](std::uint32_t index) {
        const ExprItem* item = index < kRegisterCount ? state.registers[index] : nullptr;
        return item ? item->text : std::string();
    };
    state.push(state.make(state.abc.booleanType, fillTemplate("__hasnext2(%s, %s)", {registerText(instruction.index),
                                                                                     registerText(instruction.second)})));
}

// The older form of the loop test: the object and the index on the stack.
void hasNext(BodyState& state, const Instruction&) {
    ExprItem* index = state.pop();
    ExprItem* object = state.pop();
    state.push(state.make(state.abc.booleanType, fillTemplate("__hasnext(%s, %s)", {object->text, index->text})));
}

// In a for-in loop waiting for its variable the value is only a marker the
// store turns into the loop variable. Elsewhere (Haxe inlines its map
// iterators as while loops over copies of the object and index) the read
// names both operands, which the code after it goes on to use.
void nextName(BodyState& state, const Instruction&) {
    ExprItem* index = state.pop();
    ExprItem* object = state.pop();
    if (state.innermost().iteration) {
        state.push(state.make(state.abc.objectType, kNextName));
        return;
    }
    state.push(state.make(state.abc.objectType, fillTemplate("__nextname(%s, %s)", {object->text, index->text})));
}

void nextValue(BodyState& state, const Instruction&) {
    ExprItem* index = state.pop();
    ExprItem* object = state.pop();
    const ControlBlock& block = state.innermost();
    if (block.iteration && block.iteration->variable) {
        state.push(block.iteration->variable);
    } else if (block.iteration) {
        state.push(state.make(state.abc.objectType, kNextValue));
    } else {
        state.push(state.make(state.abc.objectType, fillTemplate("__nextvalue(%s, %s)", {object->text, index->text})));
    }
}

}  // namespace handlers
}  // namespace tolvask
