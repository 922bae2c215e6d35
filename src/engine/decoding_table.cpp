/*
 * Maps an opcode byte to its row of name, operand layout and handler, and reads the operands that
 * follow the byte in the code. The row found by the lookup drives the decoding: its layout says
 * what to read, and its register flag says whether the index must be a usable register number.
 * Handlers are only stored here, not called, so decoding an instruction has no effect on the state
 * of a body. A null row has to be caught between the two steps, since decoding takes the row by
 * reference.
 */
#include "engine/decoding_table.h"

#include <array>

#include "abc/code_decoders.h"
#include "engine/handlers.h"
#include "structure/operators.h"

namespace tolvask {
namespace {

using L = OperandLayout;
namespace h = handlers;

// One row per opcode the engine decodes. An opcode without a row ends the body
// as unrecognised.
constexpr OpcodeRow kRows[] = {
    {0x01, "bkpt", L::None, h::nop, false},
    {0x02, "nop", L::None, h::nop, false},
    {0x03, "throw", L::None, h::throwValue, false},
    {0x04, "getsuper", L::U30, h::getSuper, false},
    {0x05, "setsuper", L::U30, h::setSuper, false},
    {0x06, "dxns", L::U30, h::defaultXmlNamespace, false},
    {0x07, "dxnslate", L::None, h::defaultXmlNamespaceLate, false},
    {0x08, "kill", L::U30, h::kill, true},
    {0x09, "label", L::None, h::label, false},
    {0x0C, "ifnlt", L::S24, h::conditionalBranch, false},
    {0x0D, "ifnle", L::S24, h::conditionalBranch, false},
    {0x0E, "ifngt", L::S24, h::conditionalBranch, false},
    {0x0F, "ifnge", L::S24, h::conditionalBranch, false},
    {0x10, "jump", L::S24, h::jump, false},
    {0x11, "iftrue", L::S24, h::conditionalBranch, false},
    {0x12, "iffalse", L::S24, h::conditionalBranch, false},
    {0x13, "ifeq", L::S24, h::conditionalBranch, false},
    {0x14, "ifne", L::S24, h::conditionalBranch, false},
    {0x15, "iflt", L::S24, h::conditionalBranch, false},
    {0x16, "ifle", L::S24, h::conditionalBranch, false},
    {0x17, "ifgt", L::S24, h::conditionalBranch, false},
    {0x18, "ifge", L::S24, h::conditionalBranch, false},
    {0x19, "ifstricteq", L::S24, h::conditionalBranch, false},
    {0x1A, "ifstrictne", L::S24, h::conditionalBranch, false},
    {0x1B, "lookupswitch", L::LookupSwitch, h::lookupSwitch, false},
    {0x1C, "pushwith", L::None, h::pushWith, false},
    {0x1D, "popscope", L::None, h::popScope, false},
    {0x1E, "nextname", L::None, h::nextName, false},
    {0x1F, "hasnext", L::None, h::hasNext, false},
    {0x20, "pushnull", L::None, h::pushNull, false},
    {0x21, "pushundefined", L::None, h::pushUndefined, false},
    {0x23, "nextvalue", L::None, h::nextValue, false},
    {0x24, "pushbyte", L::U8, h::pushByte, false},
    {0x25, "pushshort", L::U30, h::pushShort, false},
    {0x26, "pushtrue", L::None, h::pushTrue, false},
    {0x27, "pushfalse", L::None, h::pushFalse, false},
    {0x28, "pushnan", L::None, h::pushNan, false},
    {0x29, "pop", L::None, h::pop, false},
    {0x2A, "dup", L::None, h::dup, false},
    {0x2B, "swap", L::None, h::swap, false},
    {0x2C, "pushstring", L::U30, h::pushString, false},
    {0x2D, "pushint", L::U30, h::pushInt, false},
    {0x2E, "pushuint", L::U30, h::pushUint, false},
    {0x2F, "pushdouble", L::U30, h::pushDouble, false},
    {0x30, "pushscope", L::None, h::pushScope, false},
    {0x31, "pushnamespace", L::U30, h::pushNamespace, false},
    {0x32, "hasnext2", L::U30U30, h::hasNext2, false},
    {0x35, "li8", L::None, h::domainMemory, false},
    {0x36, "li16", L::None, h::domainMemory, false},
    {0x37, "li32", L::None, h::domainMemory, false},
    {0x38, "lf32", L::None, h::domainMemory, false},
    {0x39, "lf64", L::None, h::domainMemory, false},
    {0x3A, "si8", L::None, h::domainMemory, false},
    {0x3B, "si16", L::None, h::domainMemory, false},
    {0x3C, "si32", L::None, h::domainMemory, false},
    {0x3D, "sf32", L::None, h::domainMemory, false},
    {0x3E, "sf64", L::None, h::domainMemory, false},
    {0x40, "newfunction", L::U30, h::newFunction, false},
    {0x41, "call", L::U30, h::call, false},
    {0x42, "construct", L::U30, h::construct, false},
    {0x43, "callmethod", L::U30U30, h::callMethod, false},
    {0x44, "callstatic", L::U30U30, h::callStatic, false},
    {0x45, "callsuper", L::U30U30, h::callSuper, false},
    {0x46, "callproperty", L::U30U30, h::callProperty, false},
    {0x47, "returnvoid", L::None, h::returnVoid, false},
    {0x48, "returnvalue", L::None, h::returnValue, false},
    {0x49, "constructsuper", L::U30, h::constructSuper, false},
    {0x4A, "constructprop", L::U30U30, h::constructProp, false},
    {0x4C, "callproplex", L::U30U30, h::callProperty, false},
    {0x4E, "callsupervoid", L::U30U30, h::callSuperVoid, false},
    {0x4F, "callpropvoid", L::U30U30, h::callPropVoid, false},
    {0x50, "sxi1", L::None, h::domainMemory, false},
    {0x51, "sxi8", L::None, h::domainMemory, false},
    {0x52, "sxi16", L::None, h::domainMemory, false},
    {0x53, "applytype", L::U30, h::applyType, false},
    {0x55, "newobject", L::U30, h::newObject, false},
    {0x56, "newarray", L::U30, h::newArray, false},
    {0x57, "newactivation", L::None, h::newActivation, false},
    {0x58, "newclass", L::U30, h::newClass, false},
    {0x59, "getdescendants", L::U30, h::getDescendants, false},
    {0x5A, "newcatch", L::U30, h::newCatch, false},
    {0x5D, "findpropstrict", L::U30, h::findProperty, false},
    {0x5E, "findproperty", L::U30, h::findProperty, false},
    {0x5F, "finddef", L::U30, h::findProperty, false},
    {0x60, "getlex", L::U30, h::getLex, false},
    {0x61, "setproperty", L::U30, h::setProperty, false},
    {0x62, "getlocal", L::U30, h::getLocal, true},
    {0x63, "setlocal", L::U30, h::setLocal, true},
    {0x64, "getglobalscope", L::None, h::getGlobalScope, false},
    {0x65, "getscopeobject", L::U8, h::getScopeObject, false},
    {0x66, "getproperty", L::U30, h::getProperty, false},
    {0x67, "getouterscope", L::U30, h::getOuterScope, false},
    {0x68, "initproperty", L::U30, h::setProperty, false},
    {0x6A, "deleteproperty", L::U30, h::deleteProperty, false},
    {0x6C, "getslot", L::U30, h::getSlot, false},
    {0x6D, "setslot", L::U30, h::setSlot, false},
    {0x6E, "getglobalslot", L::U30, h::getGlobalSlot, false},
    {0x6F, "setglobalslot", L::U30, h::setGlobalSlot, false},
    {0x70, "convert_s", L::None, h::changeType, false},
    {0x71, "esc_xelem", L::None, h::escapeXml, false},
    {0x72, "esc_xattr", L::None, h::escapeXml, false},
    {0x73, "convert_i", L::None, h::changeType, false},
    {0x74, "convert_u", L::None, h::changeType, false},
    {0x75, "convert_d", L::None, h::convertDouble, false},
    {0x76, "convert_b", L::None, h::changeType, false},
    {0x77, "convert_o", L::None, h::changeType, false},
    {0x78, "checkfilter", L::None, h::checkFilter, false},
    {0x80, "coerce", L::U30, h::changeType, false},
    {0x81, "coerce_b", L::None, h::changeType, false},
    {0x82, "coerce_a", L::None, h::changeType, false},
    {0x83, "coerce_i", L::None, h::changeType, false},
    {0x84, "coerce_d", L::None, h::changeType, false},
    {0x85, "coerce_s", L::None, h::changeType, false},
    {0x86, "astype", L::U30, h::asType, false},
    {0x87, "astypelate", L::None, h::asTypeLate, false},
    {0x88, "coerce_u", L::None, h::changeType, false},
    {0x89, "coerce_o", L::None, h::changeType, false},
    {0x90, "negate", L::None, h::negate, false},
    {0x91, "increment", L::None, h::increment, false},
    {0x92, "inclocal", L::U30, h::incLocal, true},
    {0x93, "decrement", L::None, h::decrement, false},
    {0x94, "declocal", L::U30, h::decLocal, true},
    {0x95, "typeof", L::None, h::typeOf, false},
    {0x96, "not", L::None, h::logicalNot, false},
    {0x97, "bitnot", L::None, h::bitNot, false},
    {0xA0, "add", L::None, h::add, false},
    {0xA1, "subtract", L::None, applyArithmeticOperator, false},
    {0xA2, "multiply", L::None, applyArithmeticOperator, false},
    {0xA3, "divide", L::None, applyArithmeticOperator, false},
    {0xA4, "modulo", L::None, applyArithmeticOperator, false},
    {0xA5, "lshift", L::None, applyArithmeticOperator, false},
    {0xA6, "rshift", L::None, applyArithmeticOperator, false},
    {0xA7, "urshift", L::None, applyArithmeticOperator, false},
    {0xA8, "bitand", L::None, applyArithmeticOperator, false},
    {0xA9, "bitor", L::None, applyArithmeticOperator, false},
    {0xAA, "bitxor", L::None, applyArithmeticOperator, false},
    {0xAB, "equals", L::None, applyComparisonOperator, false},
    {0xAC, "strictequals", L::None, applyComparisonOperator, false},
    {0xAD, "lessthan", L::None, applyComparisonOperator, false},
    {0xAE, "lessequals", L::None, applyComparisonOperator, false},
    {0xAF, "greaterthan", L::None, applyComparisonOperator, false},
    {0xB0, "greaterequals", L::None, applyComparisonOperator, false},
    {0xB1, "instanceof", L::None, applyComparisonOperator, false},
    {0xB2, "istype", L::U30, h::isType, false},
    {0xB3, "istypelate", L::None, applyComparisonOperator, false},
    {0xB4, "in", L::None, h::in, false},
    {0xC0, "increment_i", L::None, h::increment, false},
    {0xC1, "decrement_i", L::None, h::decrement, false},
    {0xC2, "inclocal_i", L::U30, h::incLocal, true},
    {0xC3, "declocal_i", L::U30, h::decLocal, true},
    {0xC4, "negate_i", L::None, h::negate, false},
    {0xC5, "add_i", L::None, applyArithmeticOperator, false},
    {0xC6, "subtract_i", L::None, applyArithmeticOperator, false},
    {0xC7, "multiply_i", L::None, applyArithmeticOperator, false},
    {0xD0, "getlocal_0", L::None, h::getLocal, false},
    {0xD1, "getlocal_1", L::None, h::getLocal, false},
    {0xD2, "getlocal_2", L::None, h::getLocal, false},
    {0xD3, "getlocal_3", L::None, h::getLocal, false},
    {0xD4, "setlocal_0", L::None, h::setLocal, false},
    {0xD5, "setlocal_1", L::None, h::setLocal, false},
    {0xD6, "setlocal_2", L::None, h::setLocal, false},
    {0xD7, "setlocal_3", L::None, h::setLocal, false},
    {0xEF, "debug", L::Debug, h::debugName, false},
    {0xF0, "debugline", L::U30, h::nop, false},
    {0xF1, "debugfile", L::U30, h::nop, false},
    {0xF2, "bkptline", L::U30, h::nop, false},
    {0xF3, "timestamp", L::None, h::nop, false},
};

// Turns the row list into a table with one slot per byte value, so a lookup is a single array
// access. The slots point into kRows, which has static storage, so the pointers stay valid for the
// whole run. Slots start out null, and an opcode without a row keeps that null.
struct RowIndex {
    std::array<const OpcodeRow*, 256> rows{};
    RowIndex() {
        // The rows may stand in any order, since each is placed by its own opcode. Two rows with
        // the same opcode would not be reported: the later one would replace the earlier.
        for (const OpcodeRow& row : kRows) {
            rows[row.opcode] = &row;
        }
    }
};

}  // namespace

// Returns null for an opcode that has no row, for example 0x00 or 0x22; the caller must test for
// it. The index needs no range check because a std::uint8_t cannot go past the 256 slots.
const OpcodeRow* opcodeRow(std::uint8_t opcode) {
    // Built on the first call and shared by later ones; the language makes this initialisation
    // happen once even when threads race to it.
    static const RowIndex index;
    return index.rows[opcode];
}

// Reads one instruction at `offset` into `out`. The row must be the one for the byte at that
// offset: the byte itself is not read again, and `offset` must be below `size`, which is not
// checked here. Returns false when an operand cannot be read before the code ends or a register
// number is too high; `out` may then be partly filled and its length has not been computed, so it
// must not be used to step on.
bool decodeInstruction(const std::uint8_t* code, std::size_t size, std::uint32_t offset, const OpcodeRow& row,
                       Instruction& out) {
    const std::uint8_t* start = code + offset;
    const std::uint8_t* end = code + size;
    // The read position starts behind the opcode byte. The readers below share it and move it
    // forward, so operands have to be read in the order in which they are encoded.
    const std::uint8_t* at = start + 1;
    // Clears what an earlier instruction left in a reused `out`. Without this the case offsets of
    // one lookupswitch would pile up in front of the next one's, because they are appended.
    out = Instruction{};
    out.offset = offset;
    out.opcode = row.opcode;
    // A decoder reports how many bytes it used, and 0 stands for failure, in which case the
    // position does not move. The result can therefore be chained with &&, which stops at the
    // first operand that fails.
    auto u30 = [&](std::uint32_t& value) {
        std::size_t used = decodeU30(at, end, value);
        at += used;
        return used != 0;
    };
    auto s24 = [&](std::int32_t& value) {
        std::size_t used = decodeS24(at, end, value);
        at += used;
        return used != 0;
    };
    // A single byte has no decoder to check the bounds, so the end is tested here before the read.
    // The value is kept unsigned.
    auto u8 = [&](std::uint8_t& value) {
        if (at >= end) {
            return false;
        }
        value = *at++;
        return true;
    };
    // Stays true for a layout without operands, so such an instruction gets a length of 1, the
    // opcode alone.
    bool ok = true;
    switch (row.layout) {
    case L::None:
        break;
    case L::U30:
        ok = u30(out.index);
        break;
    case L::U30U30:
        // && also fixes the order: the first number goes to `index`, and `second` is read only
        // once the position has moved past it.
        ok = u30(out.index) && u30(out.second);
        break;
    case L::S24:
        // The displacement is kept as encoded, relative to the end of the instruction. A jump at
        // offset 10 takes 4 bytes, so a displacement of 6 leads to 10 + 4 + 6 = 20; the target is
        // worked out elsewhere from the length set below.
        ok = s24(out.offsetOperand);
        break;
    case L::U8:
        ok = u8(out.byte);
        break;
    case L::LookupSwitch: {
        std::uint32_t count = 0;
        // The default case's offset comes first, then the number of the last case rather than the
        // number of cases. A count of 2 is followed by 3 offsets, or 9 bytes; with only 8 left the
        // instruction is refused before anything is appended. The sum is done in 64 bits because
        // 4294967295 + 1 would wrap to 0 in 32 bits and pass the test.
        ok = s24(out.offsetOperand) && u30(count);
        // n + 1 case offsets of 3 bytes each must fit in what is left.
        if (ok && (static_cast<std::uint64_t>(count) + 1) * 3 > static_cast<std::uint64_t>(end - at)) {
            ok = false;
        }
        // Runs through `count` inclusive, which gives the extra entry. The size test above keeps a
        // damaged count from growing the vector far beyond what the code could hold.
        for (std::uint64_t i = 0; ok && i <= count; ++i) {
            std::int32_t caseOffset;
            ok = s24(caseOffset);
            out.caseOffsets.push_back(caseOffset);
        }
        break;
    }
    case L::Debug: {
        // debug_type, name, register; the line after them is of no use here.
        std::uint8_t reg = 0;
        // Read only to move the position past it: left out, the length would be too short and the
        // next instruction would be decoded from the middle of this one.
        std::uint32_t extra = 0;
        ok = u8(out.byte) && u30(out.index) && u8(reg) && u30(extra);
        // The register is encoded as a byte but stored in `second`, because `byte` already holds
        // the debug type. With type 1, name 5, register 2 and a last operand of 0, `byte` is 1,
        // `index` is 5, `second` is 2 and the length is 5.
        out.second = reg;
        break;
    }
    }
    // The register test covers rows flagged for it, where `index` is a register number; in other
    // rows the same field may be a pool index or an argument count, which can rightly be larger.
    // Rows such as getlocal_0 carry no flag because the register is part of the opcode. The
    // highest number accepted is kRegisterCount - 1.
    if (!ok || (row.registerOperand && out.index >= kRegisterCount)) {
        return false;
    }
    // Counts the opcode byte and every operand read, so offset plus length is where the next
    // instruction begins. It is taken from the final read position because the numbers in the code
    // vary in size.
    out.length = static_cast<std::uint32_t>(at - start);
    return true;
}

}  // namespace tolvask
