/*
 * Builds items through keep, which passes each text to boundText before counting its bytes and
 * hands out a plain pointer that stays valid until release or the pool's end.
 */
#include "engine/expr_item.h"

#include "structure/text_bound.h"

namespace tolvask {

ExprItem* ItemPool::keep(std::unique_ptr<ExprItem> item) {
    boundText(item->text);
    textBytes_ += item->text.size();
    items_.push_back(std::move(item));
    return items_.back().get();
}

ExprItem* ItemPool::make(std::uint32_t type, std::string text) {
    auto item = std::make_unique<ExprItem>();
    item->type = type;
    item->text = std::move(text);
    return keep(std::move(item));
}

// Copies only the fields set here; hasEffect, isVariable, stepped, negatedText and the rest start
// at their defaults in the copy.
ExprItem* ItemPool::clone(const ExprItem& source) {
    auto item = std::make_unique<ExprItem>();
    item->scopeKind = source.scopeKind;
    item->value = source.value;
    item->type = source.type;
    item->isConstant = source.isConstant;
    item->isJunk = source.isJunk;
    item->text = source.text;
    return keep(std::move(item));
}

void ItemPool::release() {
    items_.clear();
    textBytes_ = 0;
    printedBytes_ = 0;
}

}  // namespace tolvask
