// Expression items: the symbolic values on the operand stack and in registers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvask {

struct ExprItem {
    // FoundScope: the object a find or getglobalscope leaves, which the source
    // never names; FixedName: a class or global read by its name alone.
    enum ScopeKind : int { Value = 0, ActivationOrClass = 1, CatchScope = 2, FoundScope = 3, FixedName = 4 };

    int scopeKind = Value;
    int value = 0;          // 1/0 for true/false; a closure's method index; a catch scope's exception index
    std::uint32_t type = 0;  // multiname index of the static type; 0 is untyped ("*")
    bool isConstant = false;
    bool isJunk = false;     // part of a recognised obfuscation junk sequence
    bool hasEffect = false;  // a call or property read: printed as a statement when popped
    bool isVariable = false;  // held by a register as its variable ("this", a parameter, a local)
    // A class newclass made, or a function a script declares by name: storing
    // it into the script's variable defines it, and it prints on its own.
    bool definesItself = false;
    bool isGlobalScope = false;  // what getglobalscope leaves: never a catch's scope
    std::string text;        // the ActionScript text; a variable's name once stored in a register
    // An increment or decrement: the value it steps and by how much (+1, -1),
    // so that a store of it can print as "i++" or "++i" where the source did.
    const ExprItem* stepped = nullptr;
    int step = 0;
    // The exact negation of a comparison ("a != b" for "a == b"; "a >= b" for
    // "a < b" only over integers, where no NaN can make both false), and the
    // text it negates: a text changed since (a variable's name) has none.
    std::string negatedText;
    std::string negatedOf;

    const std::string* exactNegation() const {
        return !negatedText.empty() && negatedOf == text ? &negatedText : nullptr;
    }
};

// Owns every item made while a class's bodies are decompiled; items are shared
// by plain pointer between the stack, the registers and the scope list, and
// freed all together. It also counts the bytes a body makes (items, their
// texts and the lines printed), so that a hostile body cannot exhaust memory.
class ItemPool {
public:
    ExprItem* make(std::uint32_t type, std::string text);
    ExprItem* clone(const ExprItem& item);
    void release();
    void countPrinted(std::size_t bytes) { printedBytes_ += bytes; }

    // The bytes of the item texts made.
    std::size_t textBytes() const { return textBytes_; }
    // Everything the body has made: items, their texts, the lines printed.
    std::size_t bytesMade() const { return textBytes_ + printedBytes_ + items_.size() * sizeof(ExprItem); }
    std::size_t size() const { return items_.size(); }

private:
    ExprItem* keep(std::unique_ptr<ExprItem> item);

    std::vector<std::unique_ptr<ExprItem>> items_;
    std::size_t textBytes_ = 0;
    std::size_t printedBytes_ = 0;
};

}  // namespace tolvask
