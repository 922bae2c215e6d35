#include "engine/opcodes.h"

namespace tolvask {

bool endsBlock(std::uint8_t opcode) {
    return isJumpOrBranch(opcode) || opcode == kLookupSwitch || opcode == kThrow || opcode == kReturnVoid ||
           opcode == kReturnValue;
}

bool neverThrows(std::uint8_t opcode) {
    switch (opcode) {
        case 0x01:  // bkpt
        case kNop:
        case kKill:
        case kLabel:
        case kJump:
        case kIfTrue:  // a value's truth is read without running code
        case kIfFalse:
        case kLookupSwitch:
        case 0x20:  // pushnull
        case 0x21:  // pushundefined
        case kPushByte:
        case kPushShort:
        case kPushTrue:
        case kPushFalse:
        case 0x28:  // pushnan
        case kPop:
        case kDup:
        case kSwap:
        case kPushString:
        case 0x2D:  // pushint
        case 0x2E:  // pushuint
        case 0x2F:  // pushdouble
        case kReturnVoid:
        case kConvertB:
        case kCoerceA:
        case kDebug:
        case kDebugLine:
        case kDebugFile:
            return true;
        default:
            return isGetLocal(opcode) || isSetLocal(opcode);
    }
}

bool endsStatement(std::uint8_t opcode) {
    switch (opcode) {
        case kThrow:
        case 0x05:  // setsuper
        case 0x06:  // dxns
        case 0x07:  // dxnslate
        case kKill:
        case kLabel:  // a loop begins
        case kJump:
        case kLookupSwitch:
        case kPushWith:
        case kPopScope:
        case kPushScope:
        case kPop:
        case 0x32:  // hasnext2: the test of a for-in loop
        case kReturnVoid:
        case kReturnValue:
        case 0x49:  // constructsuper
        case 0x4E:  // callsupervoid
        case 0x4F:  // callpropvoid
        case kNewCatch:
        case kSetProperty:
        case 0x68:  // initproperty
        case kSetSlot:
        case 0x6F:  // setglobalslot
        case 0x78:  // checkfilter
        case 0x92:  // inclocal
        case 0x94:  // declocal
        case 0xC2:  // inclocal_i
        case 0xC3:  // declocal_i
            return true;
        default:
            return isSetLocal(opcode);
    }
}

bool hasEffect(std::uint8_t opcode) {
    switch (opcode) {
        case kThrow:
        case 0x05:  // setsuper
        case 0x3A:  // si8
        case 0x3B:  // si16
        case 0x3C:  // si32
        case 0x3D:  // sf32
        case 0x3E:  // sf64
        case 0x41:  // call
        case kConstruct:
        case 0x43:  // callmethod
        case 0x44:  // callstatic
        case 0x45:  // callsuper
        case 0x46:  // callproperty
        case kReturnVoid:
        case kReturnValue:
        case 0x49:  // constructsuper
        case kConstructProp:
        case 0x4C:  // callproplex
        case 0x4E:  // callsupervoid
        case 0x4F:  // callpropvoid
        case kSetProperty:
        case 0x68:  // initproperty
        case 0x6A:  // deleteproperty
        case kSetSlot:
        case 0x6F:  // setglobalslot
        case 0x92:  // inclocal
        case 0x94:  // declocal
        case 0xC2:  // inclocal_i
        case 0xC3:  // declocal_i
            return true;
        default:
            return isSetLocal(opcode);
    }
}

}  // namespace tolvask
