#include "abc/abc_file.h"
#include "engine/instruction.h"
#include "structure/print_context.h"

namespace tolvask {

BodyState::BodyState(PrintContext& printContext, AbcFile& abcFile, const MethodBodyInfo& methodBody,
                     const MethodInfo* methodInfo)
    : context(printContext),
      abc(abcFile),
      body(methodBody),
      method(methodInfo),
      handlerEnds(methodBody.exception.size(), 0) {}

ExprItem* BodyState::make(std::uint32_t type, std::string text) { return context.itemPool.make(type, std::move(text)); }

ExprItem* BodyState::makeTyped(const char* typeName, std::string text) {
    return make(abc.findQName("", typeName), std::move(text));
}

ExprItem* BodyState::pop() {
    if (exprStack.empty()) {
        return make(0, "");
    }
    ExprItem* item = exprStack.back();
    exprStack.pop_back();
    return item;
}

bool BodyState::catchBlockOpen() const {
    for (const ControlBlock& block : blockStack) {
        if (block.kind == BlockKind::Catch) {
            return true;
        }
    }
    return false;
}

void BodyState::emitAt(int indent, std::string text) {
    // Its parts are bounded already; what is printed, indentation included,
    // still counts for the body.
    context.itemPool.countPrinted(writtenSize(indent, text.size()));
    context.currentLines->appendLine(indent, std::move(text));
}

int BodyState::codeByte(std::int64_t offset) const {
    if (offset < 0 || offset >= static_cast<std::int64_t>(body.code.size())) {
        return -1;
    }
    return body.code[static_cast<std::size_t>(offset)];
}

}  // namespace tolvask
