// Method bodies written one instruction at a time, with named places for the
// branches, for programs that a player must accept: each instruction keeps
// what it takes from and leaves on the operand and scope stacks, and the
// finished body is walked along every path (exception handlers included) for
// its max_stack, scope depth and register count, as the verifier will walk
// it. A join reached with two stack depths, or a branch back to anything
// but a label, is a fault of the writer's caller, reported before any player
// sees the body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/abc_writer.h"

namespace tolvask::testing {

class CodeWriter {
public:
    using Place = std::size_t;

    // A new place, put later with at().
    Place place();
    // The next instruction starts at `where`.
    CodeWriter& at(Place where);
    // A new place, put here.
    Place here();

    // Any instruction without operands, with what it pops and pushes.
    CodeWriter& op(std::uint8_t opcode, int pops, int pushes);
    // An instruction with one u30 operand.
    CodeWriter& opU30(std::uint8_t opcode, std::uint32_t operand, int pops, int pushes);

    CodeWriter& label() { return op(0x09, 0, 0); }
    CodeWriter& throw_();
    CodeWriter& returnvalue();
    CodeWriter& returnvoid();
    CodeWriter& pop() { return op(0x29, 1, 0); }
    CodeWriter& dup() { return op(0x2A, 1, 2); }
    CodeWriter& swap() { return op(0x2B, 2, 2); }
    CodeWriter& pushnull() { return op(0x20, 0, 1); }
    CodeWriter& pushtrue() { return op(0x26, 0, 1); }
    CodeWriter& pushfalse() { return op(0x27, 0, 1); }
    // pushbyte for -128..127, pushshort for the rest of -2^29..2^29-1.
    CodeWriter& pushInteger(std::int32_t value);
    CodeWriter& pushstring(std::uint32_t string) { return opU30(0x2C, string, 0, 1); }
    CodeWriter& pushint(std::uint32_t constant) { return opU30(0x2D, constant, 0, 1); }
    CodeWriter& pushscope();
    CodeWriter& popscope();
    CodeWriter& getscopeobject(std::uint8_t index);
    CodeWriter& getglobalscope() { return op(0x64, 0, 1); }
    CodeWriter& newcatch(std::uint32_t exception) { return opU30(0x5A, exception, 0, 1); }
    CodeWriter& newclass(std::uint32_t cls) { return opU30(0x58, cls, 1, 1); }

    // getlocal_0..3 / setlocal_0..3 for the first four registers, as compilers write them.
    CodeWriter& getlocal(std::uint32_t reg);
    CodeWriter& setlocal(std::uint32_t reg);
    CodeWriter& kill(std::uint32_t reg);
    CodeWriter& inclocal_i(std::uint32_t reg);
    CodeWriter& declocal_i(std::uint32_t reg);

    CodeWriter& findpropstrict(std::uint32_t mn) { return opU30(0x5D, mn, 0, 1); }
    CodeWriter& findproperty(std::uint32_t mn) { return opU30(0x5E, mn, 0, 1); }
    CodeWriter& getlex(std::uint32_t mn) { return opU30(0x60, mn, 0, 1); }
    CodeWriter& getproperty(std::uint32_t mn) { return opU30(0x66, mn, 1, 1); }
    CodeWriter& setproperty(std::uint32_t mn) { return opU30(0x61, mn, 2, 0); }
    CodeWriter& initproperty(std::uint32_t mn) { return opU30(0x68, mn, 2, 0); }
    CodeWriter& getslot(std::uint32_t slot) { return opU30(0x6C, slot, 1, 1); }
    CodeWriter& setslot(std::uint32_t slot) { return opU30(0x6D, slot, 2, 0); }
    CodeWriter& callproperty(std::uint32_t mn, std::uint32_t argc);
    CodeWriter& callpropvoid(std::uint32_t mn, std::uint32_t argc);
    CodeWriter& constructsuper(std::uint32_t argc);

    CodeWriter& convert_i() { return op(0x73, 1, 1); }
    CodeWriter& convert_s() { return op(0x70, 1, 1); }
    CodeWriter& coerce_a() { return op(0x82, 1, 1); }
    CodeWriter& increment_i() { return op(0xC0, 1, 1); }
    CodeWriter& decrement_i() { return op(0xC1, 1, 1); }
    CodeWriter& negate_i() { return op(0xC4, 1, 1); }
    CodeWriter& not_() { return op(0x96, 1, 1); }
    CodeWriter& add() { return op(0xA0, 2, 1); }
    CodeWriter& subtract() { return op(0xA1, 2, 1); }
    CodeWriter& multiply() { return op(0xA2, 2, 1); }
    CodeWriter& modulo() { return op(0xA4, 2, 1); }
    CodeWriter& bitand_() { return op(0xA8, 2, 1); }
    CodeWriter& bitor_() { return op(0xA9, 2, 1); }
    CodeWriter& bitxor_() { return op(0xAA, 2, 1); }
    CodeWriter& add_i() { return op(0xC5, 2, 1); }
    CodeWriter& equals() { return op(0xAB, 2, 1); }
    CodeWriter& lessthan() { return op(0xAD, 2, 1); }
    CodeWriter& greaterthan() { return op(0xAF, 2, 1); }

    // A conditional branch (0x0C..0x0F, 0x11..0x1A): it pops one operand
    // (iftrue, iffalse) or two, and goes on at the next instruction otherwise.
    CodeWriter& branch(std::uint8_t opcode, Place target);
    CodeWriter& iftrue(Place target) { return branch(0x11, target); }
    CodeWriter& iffalse(Place target) { return branch(0x12, target); }
    CodeWriter& jump(Place target);
    CodeWriter& lookupswitch(Place defaultTarget, const std::vector<Place>& caseTargets);

    // An exception entry: code from `from` up to `to` is handled at `target`.
    // Entries keep the order of these calls (the first that matches handles).
    CodeWriter& tryRange(Place from, Place to, Place target, std::uint32_t type, std::uint32_t varName);

    // What a walk along every path found.
    struct Walk {
        std::uint32_t maxStack = 0;
        std::uint32_t maxScope = 0;       // deepest local scope stack, above init_scope_depth
        std::uint32_t localCount = 0;     // highest register used, plus one
        std::vector<std::string> faults;  // empty when every path agrees
        std::size_t reachable = 0;        // instructions on some path
        std::size_t instructions = 0;
    };
    Walk walk() const;

    std::uint32_t size() const { return offset_; }
    Bytes bytes() const;
    std::vector<ExceptionSpec> exceptions() const;

    // The body record: the code, its exceptions, and the counts from walk()
    // (at least `minLocals` registers: `this` and the parameters). Throws
    // std::logic_error naming the first fault when walk() found any.
    BodySpec body(std::uint32_t method, std::uint32_t initScopeDepth, std::uint32_t minLocals) const;

private:
    enum class Flow { Next, Branch, Jump, Switch, End };
    struct Instruction {
        std::uint32_t offset = 0;
        Bytes bytes;
        int pops = 0, pushes = 0, scope = 0;  // scope: +1 pushes a scope, -1 pops one
        int scopeRead = -1;                   // getscopeobject's index
        Flow flow = Flow::Next;
        std::vector<Place> targets;      // branch or jump: one; switch: default first
        std::uint32_t registerUsed = 0;  // register + 1, or 0
    };
    struct Range {
        Place from, to, target;
        std::uint32_t type, varName;
    };

    CodeWriter& emit(Instruction instruction);
    std::uint32_t offsetOf(Place where) const;

    std::vector<Instruction> code_;
    std::vector<std::int64_t> places_;  // offset, or -1 while not put
    std::vector<Range> ranges_;
    std::uint32_t offset_ = 0;
};

}  // namespace tolvask::testing
