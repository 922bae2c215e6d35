// Namespaces as values: pushnamespace, and the default XML namespace that dxns
// and dxnslate set.
#include "abc/abc_file.h"
#include "engine/handlers.h"
#include "structure/print_context.h"
#include "structure/string_literal.h"

namespace tolvask::handlers {

// Turns namespace instructions into source text: pushnamespace leaves a constant expression on the
// stack, the two default-namespace handlers emit a statement, and an index that finds no entry
// sets state.rejected before anything is pushed or emitted.
void pushNamespace(BodyState& state, const Instruction& instruction) {
    const NamespaceInfo* ns = state.abc.namespaceAt(instruction.index);
    const std::string* uri = ns ? state.abc.stringAt(ns->name) : nullptr;
    // Name index 0 passes without a string and gives an empty URI; a nonzero index must resolve.
    if (!ns || (ns->name != 0 && !uri)) {
        state.rejected = true;
        return;
    }
    ExprItem* item = state.makeTyped("Namespace", "new Namespace(" + quoteString(uri ? *uri : std::string()) + ")");
    item->isConstant = true;
    state.push(item);
}

void defaultXmlNamespace(BodyState& state, const Instruction& instruction) {
    const std::string* uri = state.abc.stringAt(instruction.index);
    if (!uri) {
        state.rejected = true;
        return;
    }
    state.emit("default xml namespace = " + quoteString(*uri) + ";");
}

void defaultXmlNamespaceLate(BodyState& state, const Instruction&) {
    // The popped text is already an expression, so quoting it would turn a variable into a
    // literal.
    state.emit("default xml namespace = " + state.pop()->text + ";");
}

}  // namespace tolvask::handlers
