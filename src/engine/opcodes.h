// The opcodes the engine names, and what the scans and the pass need to
// know of each: whether it branches, ends a basic block, may throw, does
// something a statement shows. One place for all of them.
#pragma once

#include <cstdint>

namespace tolvask {

inline constexpr std::uint8_t kNop = 0x02;
inline constexpr std::uint8_t kThrow = 0x03;
inline constexpr std::uint8_t kKill = 0x08;
inline constexpr std::uint8_t kLabel = 0x09;
inline constexpr std::uint8_t kJump = 0x10;
inline constexpr std::uint8_t kIfTrue = 0x11;
inline constexpr std::uint8_t kIfFalse = 0x12;
inline constexpr std::uint8_t kIfStrictEq = 0x19;
inline constexpr std::uint8_t kIfStrictNe = 0x1A;
inline constexpr std::uint8_t kLookupSwitch = 0x1B;
inline constexpr std::uint8_t kPushWith = 0x1C;
inline constexpr std::uint8_t kPopScope = 0x1D;
inline constexpr std::uint8_t kNextValue = 0x23;
inline constexpr std::uint8_t kPushByte = 0x24;
inline constexpr std::uint8_t kPushShort = 0x25;
inline constexpr std::uint8_t kPushTrue = 0x26;
inline constexpr std::uint8_t kPushFalse = 0x27;
inline constexpr std::uint8_t kPop = 0x29;
inline constexpr std::uint8_t kDup = 0x2A;
inline constexpr std::uint8_t kSwap = 0x2B;
inline constexpr std::uint8_t kPushString = 0x2C;
inline constexpr std::uint8_t kPushScope = 0x30;
inline constexpr std::uint8_t kHasNext2 = 0x32;
inline constexpr std::uint8_t kConstruct = 0x42;
inline constexpr std::uint8_t kReturnVoid = 0x47;
inline constexpr std::uint8_t kReturnValue = 0x48;
inline constexpr std::uint8_t kConstructProp = 0x4A;
inline constexpr std::uint8_t kNewCatch = 0x5A;
inline constexpr std::uint8_t kFindPropStrict = 0x5D;
inline constexpr std::uint8_t kGetLex = 0x60;
inline constexpr std::uint8_t kSetProperty = 0x61;
inline constexpr std::uint8_t kGetLocal = 0x62;
inline constexpr std::uint8_t kSetLocal = 0x63;
inline constexpr std::uint8_t kGetGlobalScope = 0x64;
inline constexpr std::uint8_t kGetScopeObject = 0x65;
inline constexpr std::uint8_t kGetProperty = 0x66;
inline constexpr std::uint8_t kGetSlot = 0x6C;
inline constexpr std::uint8_t kSetSlot = 0x6D;
inline constexpr std::uint8_t kEscapeAttribute = 0x72;
inline constexpr std::uint8_t kCheckFilter = 0x78;
inline constexpr std::uint8_t kConvertB = 0x76;
inline constexpr std::uint8_t kCoerce = 0x80;
inline constexpr std::uint8_t kCoerceB = 0x81;
inline constexpr std::uint8_t kCoerceA = 0x82;
inline constexpr std::uint8_t kConvertI = 0x73;
inline constexpr std::uint8_t kSubtractInt = 0xC6;  // subtract_i
inline constexpr std::uint8_t kNot = 0x96;
inline constexpr std::uint8_t kGetLocalFirst = 0xD0;  // getlocal_0 .. getlocal_3
inline constexpr std::uint8_t kSetLocalFirst = 0xD4;  // setlocal_0 .. setlocal_3
inline constexpr std::uint8_t kDebug = 0xEF;
inline constexpr std::uint8_t kDebugLine = 0xF0;
inline constexpr std::uint8_t kDebugFile = 0xF1;

// ifnlt .. ifnge and iftrue .. ifstrictne: they may fall through.
constexpr bool isConditionalBranch(std::uint8_t opcode) {
    return (opcode >= 0x0C && opcode <= 0x0F) || (opcode >= 0x11 && opcode <= 0x1A);
}
// A conditional branch or the jump.
constexpr bool isJumpOrBranch(std::uint8_t opcode) {
    return opcode >= 0x0C && opcode <= 0x1A;
}
// debug, debugline and debugfile: they print nothing.
constexpr bool isDebugOpcode(std::uint8_t opcode) {
    return opcode == kDebug || opcode == kDebugLine || opcode == kDebugFile;
}
// getlocal and getlocal_0 .. getlocal_3.
constexpr bool isGetLocal(std::uint8_t opcode) {
    return opcode == kGetLocal || (opcode >= 0xD0 && opcode <= 0xD3);
}
// setlocal and setlocal_0 .. setlocal_3.
constexpr bool isSetLocal(std::uint8_t opcode) {
    return opcode == kSetLocal || (opcode >= 0xD4 && opcode <= 0xD7);
}

// The last instruction of a basic block: a branch, the jump, a
// lookupswitch, a return or a throw.
bool endsBlock(std::uint8_t opcode);
// Instructions that never throw: nothing in a block of these alone reaches
// a handler.
bool neverThrows(std::uint8_t opcode);
// Instructions that end a statement or change the flow: no part of a
// condition, nor of a loop's test, holds one. A pop does only after the
// branch of a copied operand.
bool endsStatement(std::uint8_t opcode);
// Instructions whose work shows in the source as a statement of its own or
// a part of one that must not go: calls, constructions, stores, steps of a
// local, returns and throws. The rest only make values.
bool hasEffect(std::uint8_t opcode);

}  // namespace tolvask
