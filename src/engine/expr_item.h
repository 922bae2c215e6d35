// Expression items: the symbolic values on the operand stack and in registers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvask {

struct ExprItem {
    enum ScopeKind : int { Value = 0, ActivationOrClass = 1, CatchScope = 2 };

    int scopeKind = Value;
    int value = 0;          // 1/0 for true/false; a closure's method index; a catch scope's exception index
    std::uint32_t type = 0;  // multiname index of the static type; 0 is untyped ("*")
    bool isConstant = false;
    bool isJunk = false;     // part of a recognised obfuscation junk sequence
    bool hasEffect = false;  // a call or property read: printed as a statement when popped
    std::string text;        // the ActionScript text; a variable's name once stored in a register
};

// Owns every item made while a class's bodies are decompiled; items are shared
// by plain pointer between the stack, the registers and the scope list, and
// freed all together. It also counts the text bytes made, so that a hostile
// body cannot exhaust memory.
class ItemPool {
public:
    ExprItem* make(std::uint32_t type, std::string text);
    ExprItem* clone(const ExprItem& item);
    void release();

    std::size_t textBytes() const { return textBytes_; }
    std::size_t size() const { return items_.size(); }

private:
    ExprItem* keep(std::unique_ptr<ExprItem> item);

    std::vector<std::unique_ptr<ExprItem>> items_;
    std::size_t textBytes_ = 0;
};

// The most text bytes one top-level body may make before decoding stops.
inline constexpr std::size_t kMaxBodyTextBytes = std::size_t{64} << 20;

}  // namespace tolvask
