/*
 * Keeps the working state of the pass over one method body. The constructor sorts the exception
 * table by offset, so that asking for a try or handler at each instruction is one map lookup.
 * Expressions wait on a stack until they are popped or printed, and statements go out through
 * emit, which either parks them in an open loop test or hands them to emitAt. Printing is charged
 * to the body's bounds on the way.
 */
#include <algorithm>

#include "abc/abc_file.h"
#include "engine/instruction.h"
#include "structure/print_context.h"

namespace tolvask {

BodyState::BodyState(PrintContext& printContext, AbcFile& abcFile, const MethodBodyInfo& methodBody,
                     const MethodInfo* methodInfo)
    : context(printContext), abc(abcFile), body(methodBody), method(methodInfo) {
    // The loop asks at every instruction; the first entry in table order wins.
    for (std::uint32_t index = 0; index < body.exception.size(); ++index) {
        const ExceptionInfo& entry = body.exception[index];
        std::vector<std::uint32_t>& ranges = tryStarts_[entry.from];
        // Several catches of one try share both ends and differ only in their handlers. Two
        // entries for 10 to 40 leave one range here, under the index of the first, so the try
        // opens once.
        bool known = std::any_of(ranges.begin(), ranges.end(),
                                 [&](std::uint32_t first) { return body.exception[first].to == entry.to; });
        if (!known) {
            ranges.push_back(index);
        }
        handlerStarts_.emplace(entry.target, index);
    }
    // An inner range ends first, so the wider one is the outer try; among
    // equal ends the table's order stays.
    for (auto& [offset, ranges] : tryStarts_) {
        std::stable_sort(ranges.begin(), ranges.end(), [&](std::uint32_t a, std::uint32_t b) {
            return body.exception[a].to > body.exception[b].to;
        });
    }
}

// The front is the widest range: of 10 to 60 and 10 to 40, this gives the one ending at 60.
const ExceptionInfo* BodyState::tryStartingAt(std::uint32_t offset) const {
    std::span<const std::uint32_t> ranges = rangesStartingAt(offset);
    return ranges.empty() ? nullptr : &body.exception[ranges.front()];
}

std::span<const std::uint32_t> BodyState::rangesStartingAt(std::uint32_t offset) const {
    auto found = tryStarts_.find(offset);
    if (found == tryStarts_.end()) {
        return {};
    }
    return found->second;
}

const ExceptionInfo* BodyState::handlerStartingAt(std::uint32_t offset) const {
    auto found = handlerStarts_.find(offset);
    return found == handlerStarts_.end() ? nullptr : &body.exception[found->second];
}

// Works by address, so `entry` must be an element of body.exception itself; a copy would give a
// meaningless index.
std::uint32_t BodyState::indexOf(const ExceptionInfo& entry) const {
    return static_cast<std::uint32_t>(&entry - body.exception.data());
}

// Start in the high half, end in the low half: 16 to 32 becomes 0x1000000020. Entries of the same
// try share the key, so an end set through one catch is read through the others.
std::uint64_t BodyState::rangeKey(const ExceptionInfo& entry) { return std::uint64_t{entry.from} << 32 | entry.to; }

std::uint32_t BodyState::handlerEnd(const ExceptionInfo& entry) const {
    auto found = handlerEnds_.find(rangeKey(entry));
    return found == handlerEnds_.end() ? 0 : found->second;
}

void BodyState::setHandlerEnd(const ExceptionInfo& entry, std::uint32_t end) { handlerEnds_[rangeKey(entry)] = end; }

ExprItem* BodyState::make(std::uint32_t type, std::string text) { return context.itemPool.make(type, std::move(text)); }

ExprItem* BodyState::makeTyped(const char* typeName, std::string text) {
    return make(abc.findQName("", typeName), std::move(text));
}

ExprItem* BodyState::pop() {
    // An empty stack yields an item with type 0 and no text, so callers can use the result without
    // a null test.
    if (exprStack.empty()) {
        return make(0, "");
    }
    ExprItem* item = exprStack.back();
    exprStack.pop_back();
    return item;
}

void BodyState::emitLeftovers() {
    // The test prints as it goes, so the items that leave the stack are just those written out.
    // Variables, empty texts and values without an effect stay for a later pop.
    auto printed = std::remove_if(exprStack.begin(), exprStack.end(), [&](ExprItem* item) {
        if (!item->hasEffect || item->isVariable || item->text.empty()) {
            return false;
        }
        emit(item->text + ";");
        return true;
    });
    exprStack.erase(printed, exprStack.end());
}

bool BodyState::catchBlockOpen() const {
    for (const ControlBlock& block : blockStack) {
        if (block.kind == BlockKind::Catch) {
            return true;
        }
    }
    return false;
}

// Marks from `from` up to but not including `to`, cut to the body: -3 to 5 marks 0 to 4. A range
// that ends before it starts marks nothing.
void BodyState::accountFor(std::int64_t from, std::int64_t to) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, static_cast<std::int64_t>(decoded.size()));
    for (std::int64_t offset = from; offset < to; ++offset) {
        decoded[static_cast<std::size_t>(offset)] = true;
    }
}

void BodyState::emit(std::string text) {
    ControlBlock& block = blockStack.back();
    // Until a while loop's test is read its header is not printed, so a statement met there would
    // land outside the loop. It is kept with the block, to be worked into the condition. The
    // outermost block is exempt.
    if (blockStack.size() > 1 && block.kind == BlockKind::While && !block.started) {
        spend(1);
        block.testEffects.push_back(std::move(text));
        return;
    }
    emitAt(statementIndent(), std::move(text));
}

void BodyState::emitAt(int indent, std::string text) {
    // Its parts are bounded already; what is printed, indentation included,
    // still counts for the body.
    // A line costs its record too: a body of short lines would otherwise make
    // twenty times the memory it counts.
    context.itemPool.countPrinted(writtenSize(indent, text.size()) + sizeof(OutputLine));
    spend(1);
    context.currentLines->appendLine(indent, std::move(text));
}

// Charged twice, to this body's own count and to the one in the shared context.
void BodyState::spend(std::uint64_t units) {
    work += units;
    context.work.spend(units);
}

// An int, so that -1 for an offset outside the code stays distinct from the byte 0xFF, which comes
// back as 255.
int BodyState::codeByte(std::int64_t offset) const {
    if (offset < 0 || offset >= static_cast<std::int64_t>(body.code.size())) {
        return -1;
    }
    return body.code[static_cast<std::size_t>(offset)];
}

}  // namespace tolvask
