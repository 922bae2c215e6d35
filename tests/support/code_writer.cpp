/*
 * Assembles method code with symbolic jump targets and works out the limits its body must declare.
 * Emitting methods append instructions with fixed offsets and a record of their effect on the
 * stack, scopes and registers. Places stand for offsets and may be used by a branch before at puts
 * them; bytes and exceptions resolve them later. body first runs walk, which follows every path
 * from the start, and throws if that finds a fault, so it is called once all places are put.
 */
#include "support/code_writer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace tolvask::testing {

namespace {

// Writes a signed 24-bit little-endian number over bytes already there. The conversion to unsigned
// keeps two's complement, so -10 becomes F6 FF FF.
void putS24(Bytes& bytes, std::size_t at, std::int64_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    bytes[at] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((bits >> 8) & 0xFF);
    bytes[at + 2] = static_cast<std::uint8_t>((bits >> 16) & 0xFF);
}

}  // namespace

// -1 marks a place that is not put yet; offsets are 0 or more.
CodeWriter::Place CodeWriter::place() {
    places_.push_back(-1);
    return places_.size() - 1;
}

// Binds the place to the offset of the next instruction emitted. Moving it later would silently
// redirect branches that use it, hence the throw on a second call.
CodeWriter& CodeWriter::at(Place where) {
    if (places_.at(where) >= 0) {
        throw std::logic_error("a place put twice");
    }
    places_[where] = offset_;
    return *this;
}

CodeWriter::Place CodeWriter::here() {
    Place where = place();
    at(where);
    return where;
}

// The offset is final here because branches are emitted at full size with zeros for their targets;
// filling them in later moves nothing.
CodeWriter& CodeWriter::emit(Instruction instruction) {
    instruction.offset = offset_;
    offset_ += static_cast<std::uint32_t>(instruction.bytes.size());
    code_.push_back(std::move(instruction));
    return *this;
}

// pops and pushes are the caller's statement of the stack effect. They do not reach the output,
// but walk computes depths from them.
CodeWriter& CodeWriter::op(std::uint8_t opcode, int pops, int pushes) {
    Instruction i;
    i.bytes = {opcode};
    i.pops = pops;
    i.pushes = pushes;
    return emit(std::move(i));
}

CodeWriter& CodeWriter::opU30(std::uint8_t opcode, std::uint32_t operand, int pops, int pushes) {
    Instruction i;
    i.bytes = ByteWriter().u8(opcode).u30(operand).take();
    i.pops = pops;
    i.pushes = pushes;
    return emit(std::move(i));
}

// Flow::End tells walk that control does not pass to the next instruction, so this may be the last
// one.
CodeWriter& CodeWriter::throw_() {
    op(0x03, 1, 0);
    code_.back().flow = Flow::End;
    return *this;
}

CodeWriter& CodeWriter::returnvalue() {
    op(0x48, 1, 0);
    code_.back().flow = Flow::End;
    return *this;
}

CodeWriter& CodeWriter::returnvoid() {
    op(0x47, 0, 0);
    code_.back().flow = Flow::End;
    return *this;
}

// Picks the shorter form by range: -1 becomes pushbyte 24 FF, while 200 needs pushshort, 25 C8 01.
CodeWriter& CodeWriter::pushInteger(std::int32_t value) {
    if (value >= -128 && value <= 127) {
        Instruction i;
        i.bytes = {0x24, static_cast<std::uint8_t>(value)};
        i.pushes = 1;
        return emit(std::move(i));
    }
    // Outside -2^29 to 2^29 - 1 the 30-bit mask below would drop significant bits and push another
    // number.
    if (value < -(1 << 29) || value >= (1 << 29)) {
        throw std::logic_error("pushInteger: use pushint for values this large");
    }
    // pushshort's operand is a u30 whose value is taken as a signed 30-bit number.
    return opU30(0x25, static_cast<std::uint32_t>(value) & 0x3FFFFFFF, 0, 1);
}

CodeWriter& CodeWriter::pushscope() {
    op(0x30, 1, 0);
    code_.back().scope = 1;
    return *this;
}

CodeWriter& CodeWriter::popscope() {
    op(0x1D, 0, 0);
    code_.back().scope = -1;
    return *this;
}

// scopeRead lets walk check that this many scopes of the method's own are on the scope stack;
// index 0 needs at least one.
CodeWriter& CodeWriter::getscopeobject(std::uint8_t index) {
    Instruction i;
    i.bytes = {0x65, index};
    i.pushes = 1;
    i.scopeRead = index;
    return emit(std::move(i));
}

// Registers 0 to 3 have one-byte opcodes, D0 to D3; higher ones take an operand.
CodeWriter& CodeWriter::getlocal(std::uint32_t reg) {
    if (reg < 4) {
        op(static_cast<std::uint8_t>(0xD0 + reg), 0, 1);
    } else {
        opU30(0x62, reg, 0, 1);
    }
    // One more than the register number, since walk takes the largest of these as the local count:
    // register 5 needs 6 locals.
    code_.back().registerUsed = reg + 1;
    return *this;
}

CodeWriter& CodeWriter::setlocal(std::uint32_t reg) {
    if (reg < 4) {
        op(static_cast<std::uint8_t>(0xD4 + reg), 1, 0);
    } else {
        opU30(0x63, reg, 1, 0);
    }
    code_.back().registerUsed = reg + 1;
    return *this;
}

CodeWriter& CodeWriter::kill(std::uint32_t reg) {
    opU30(0x08, reg, 0, 0);
    code_.back().registerUsed = reg + 1;
    return *this;
}

CodeWriter& CodeWriter::inclocal_i(std::uint32_t reg) {
    opU30(0xC2, reg, 0, 0);
    code_.back().registerUsed = reg + 1;
    return *this;
}

CodeWriter& CodeWriter::declocal_i(std::uint32_t reg) {
    opU30(0xC3, reg, 0, 0);
    code_.back().registerUsed = reg + 1;
    return *this;
}

// Pops the arguments and the receiver. A name that takes its namespace or name from the stack at
// run time would pop more than is counted here, so mn must not be such a multiname.
CodeWriter& CodeWriter::callproperty(std::uint32_t mn, std::uint32_t argc) {
    Instruction i;
    i.bytes = ByteWriter().u8(0x46).u30(mn).u30(argc).take();
    i.pops = static_cast<int>(argc) + 1;
    i.pushes = 1;
    return emit(std::move(i));
}

CodeWriter& CodeWriter::callpropvoid(std::uint32_t mn, std::uint32_t argc) {
    Instruction i;
    i.bytes = ByteWriter().u8(0x4F).u30(mn).u30(argc).take();
    i.pops = static_cast<int>(argc) + 1;
    return emit(std::move(i));
}

CodeWriter& CodeWriter::constructsuper(std::uint32_t argc) {
    return opU30(0x49, argc, static_cast<int>(argc) + 1, 0);
}

// 0x10 lies between the two ranges because it is the unconditional jump, which has its own method.
CodeWriter& CodeWriter::branch(std::uint8_t opcode, Place target) {
    bool valid = (opcode >= 0x0C && opcode <= 0x0F) || (opcode >= 0x11 && opcode <= 0x1A);
    if (!valid) {
        throw std::logic_error("branch: not a conditional branch");
    }
    Instruction i;
    i.bytes = {opcode, 0, 0, 0};
    // iftrue and iffalse test one value; the other branches compare two.
    i.pops = (opcode == 0x11 || opcode == 0x12) ? 1 : 2;
    i.flow = Flow::Branch;
    i.targets = {target};
    return emit(std::move(i));
}

CodeWriter& CodeWriter::jump(Place target) {
    Instruction i;
    i.bytes = {0x10, 0, 0, 0};
    i.flow = Flow::Jump;
    i.targets = {target};
    return emit(std::move(i));
}

CodeWriter& CodeWriter::lookupswitch(Place defaultTarget, const std::vector<Place>& caseTargets) {
    if (caseTargets.empty()) {
        throw std::logic_error("a lookupswitch has at least one case");
    }
    Instruction i;
    ByteWriter w;
    // The format stores the number of cases less one, which is why an empty list is refused above.
    // The zeros reserve three bytes for the default and for each case.
    w.u8(0x1B).raw(Bytes(3, 0)).u30(static_cast<std::uint32_t>(caseTargets.size() - 1));
    w.raw(Bytes(3 * caseTargets.size(), 0));
    i.bytes = w.take();
    i.pops = 1;
    i.flow = Flow::Switch;
    // The default goes first in targets, and bytes relies on that order.
    i.targets.push_back(defaultTarget);
    i.targets.insert(i.targets.end(), caseTargets.begin(), caseTargets.end());
    return emit(std::move(i));
}

// The range covers from up to but not including to, so to may be put after the last instruction.
// The places need not be put yet.
CodeWriter& CodeWriter::tryRange(Place from, Place to, Place target, std::uint32_t type, std::uint32_t varName) {
    ranges_.push_back({from, to, target, type, varName});
    return *this;
}

std::uint32_t CodeWriter::offsetOf(Place where) const {
    if (where >= places_.size() || places_[where] < 0) {
        throw std::logic_error("a place never put");
    }
    return static_cast<std::uint32_t>(places_[where]);
}

// Works on a copy of each instruction, so the zeros in code_ remain and the call can be repeated.
// Throws if a target was never put.
Bytes CodeWriter::bytes() const {
    Bytes out;
    out.reserve(offset_);
    for (const Instruction& i : code_) {
        Bytes bytes = i.bytes;
        if (i.flow == Flow::Branch || i.flow == Flow::Jump) {
            // Branches count from the end of their four bytes: a jump at offset 10 to offset 20
            // stores 20 - 14 = 6.
            putS24(bytes, 1, static_cast<std::int64_t>(offsetOf(i.targets[0])) - (i.offset + 4));
        } else if (i.flow == Flow::Switch) {
            // A switch counts from its own opcode instead, for the default and the cases alike.
            putS24(bytes, 1, static_cast<std::int64_t>(offsetOf(i.targets[0])) - i.offset);
            // The case count has variable length, so the offsets are found from the end: three
            // cases make 14 bytes and start at byte 5.
            std::size_t at = bytes.size() - 3 * (i.targets.size() - 1);
            for (std::size_t t = 1; t < i.targets.size(); ++t, at += 3) {
                putS24(bytes, at, static_cast<std::int64_t>(offsetOf(i.targets[t])) - i.offset);
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<ExceptionSpec> CodeWriter::exceptions() const {
    std::vector<ExceptionSpec> out;
    for (const Range& r : ranges_) {
        out.push_back({offsetOf(r.from), offsetOf(r.to), offsetOf(r.target), r.type, r.varName});
    }
    return out;
}

// Follows control flow with a work list, recording the stack and scope depth on entry to each
// instruction. An instruction is queued only when first reached, so loops end; a later arrival
// must bring the same depths or it is a fault.
CodeWriter::Walk CodeWriter::walk() const {
    Walk result;
    result.instructions = code_.size();
    // Counts registers in unreachable code too.
    for (const Instruction& i : code_) {
        result.localCount = std::max(result.localCount, i.registerUsed);
    }
    std::map<std::uint32_t, std::size_t> byOffset;
    for (std::size_t n = 0; n < code_.size(); ++n) {
        byOffset.emplace(code_[n].offset, n);
    }
    struct State {
        int stack = -1, scope = -1;
    };
    std::vector<State> states(code_.size());
    std::vector<std::size_t> work;
    // Capped at 20, since one mistake can cause many more faults after it.
    auto fault = [&](std::string text) {
        if (result.faults.size() < 20) {
            result.faults.push_back(std::move(text));
        }
    };
    auto reach = [&](std::size_t n, State s, std::uint32_t from) {
        if (n >= code_.size()) {
            fault("offset " + std::to_string(from) + ": the code runs off its end");
            return;
        }
        State& known = states[n];
        // A negative stack depth means not reached yet. Real depths cannot be negative, because an
        // instruction that pops too much is not followed further.
        if (known.stack < 0) {
            known = s;
            work.push_back(n);
        } else if (known.stack != s.stack || known.scope != s.scope) {
            fault("offset " + std::to_string(code_[n].offset) + ": reached with stack " + std::to_string(known.stack) +
                  ", scope " + std::to_string(known.scope) + " and from offset " + std::to_string(from) +
                  " with stack " + std::to_string(s.stack) + ", scope " + std::to_string(s.scope));
        }
    };
    auto target = [&](Place where, std::uint32_t from) -> std::size_t {
        auto found = byOffset.find(offsetOf(where));
        if (found == byOffset.end()) {
            fault("offset " + std::to_string(from) + ": a target that is no instruction");
            // An index past the end, which the callers test for before they use it on code_.
            return code_.size() + 1;
        }
        return found->second;
    };
    if (code_.empty()) {
        fault("no code");
        return result;
    }
    // Players take a branch back only to a label, dead code included.
    for (const Instruction& i : code_) {
        for (Place where : i.targets) {
            std::size_t n = target(where, i.offset);
            // A branch to itself counts as backward as well. Opcode 0x09 is label.
            if (n < code_.size() && code_[n].offset <= i.offset && code_[n].bytes[0] != 0x09) {
                fault("offset " + std::to_string(i.offset) + ": a branch back to offset " +
                      std::to_string(code_[n].offset) + ", which is no label");
            }
        }
    }
    reach(0, {0, 0}, 0);
    while (!work.empty()) {
        std::size_t n = work.back();
        work.pop_back();
        const Instruction& i = code_[n];
        State s = states[n];
        if (s.stack < i.pops) {
            fault("offset " + std::to_string(i.offset) + ": pops " + std::to_string(i.pops) + " of a stack of " +
                  std::to_string(s.stack));
            // No depth can be given to what follows, so this path stops here.
            continue;
        }
        if (i.scopeRead >= 0 && i.scopeRead >= s.scope) {
            fault("offset " + std::to_string(i.offset) + ": reads scope " + std::to_string(i.scopeRead) + " of " +
                  std::to_string(s.scope));
        }
        if (s.scope + i.scope < 0) {
            fault("offset " + std::to_string(i.offset) + ": pops a scope of an empty scope stack");
            continue;
        }
        // An exception may arise at any instruction in the range, so the handler is reached from
        // each of them. It starts with the exception as the only stack value and an empty scope
        // stack, whatever the depths were here.
        for (const Range& r : ranges_) {
            if (i.offset >= offsetOf(r.from) && i.offset < offsetOf(r.to)) {
                reach(target(r.target, i.offset), {1, 0}, i.offset);
            }
        }
        State next{s.stack - i.pops + i.pushes, s.scope + i.scope};
        // Pops come before pushes, so the depth within an instruction never exceeds the larger of
        // its depths before and after.
        result.maxStack = std::max(result.maxStack, static_cast<std::uint32_t>(std::max(next.stack, s.stack)));
        result.maxScope = std::max(result.maxScope, static_cast<std::uint32_t>(std::max(next.scope, s.scope)));
        switch (i.flow) {
            case Flow::Next:
                reach(n + 1, next, i.offset);
                break;
            case Flow::Branch:
                reach(n + 1, next, i.offset);
                reach(target(i.targets[0], i.offset), next, i.offset);
                break;
            case Flow::Jump:
            // Neither falls through: a switch goes to its default or to a case, all of which are
            // in targets.
            case Flow::Switch:
                for (Place where : i.targets) {
                    reach(target(where, i.offset), next, i.offset);
                }
                break;
            case Flow::End:
                break;
        }
    }
    for (const State& s : states) {
        result.reachable += s.stack >= 0 ? 1 : 0;
    }
    return result;
}

// Only the first fault goes into the exception; call walk to see the others.
BodySpec CodeWriter::body(std::uint32_t method, std::uint32_t initScopeDepth, std::uint32_t minLocals) const {
    Walk w = walk();
    if (!w.faults.empty()) {
        throw std::logic_error("method " + std::to_string(method) + ": " + w.faults.front());
    }
    BodySpec b;
    b.method = method;
    b.code = bytes();
    b.exceptions = exceptions();
    b.maxStack = std::max<std::uint32_t>(w.maxStack, 1);
    // minLocals covers registers that the code never names, such as those filled by parameters.
    b.localCount = std::max(w.localCount, minLocals);
    b.initScopeDepth = initScopeDepth;
    // walk counts from an empty scope stack, so the scopes present on entry are added: an initial
    // depth of 4 and a peak of 2 give 6.
    b.maxScopeDepth = initScopeDepth + std::max<std::uint32_t>(w.maxScope, 1);
    return b;
}

}  // namespace tolvask::testing
