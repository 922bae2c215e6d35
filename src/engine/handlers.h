// The instruction handlers, by the file that holds them.
#pragma once

#include "engine/instruction.h"

namespace tolvask::handlers {

// Registers and local variables (registers.cpp).
void getLocal(BodyState&, const Instruction&);
void setLocal(BodyState&, const Instruction&);
void kill(BodyState&, const Instruction&);
void incLocal(BodyState&, const Instruction&);
void decLocal(BodyState&, const Instruction&);
void debugName(BodyState&, const Instruction&);  // debug: names a register

// Literals, stack operations, conversions and unary operators (literals.cpp).
void nop(BodyState&, const Instruction&);
void pushNull(BodyState&, const Instruction&);
void pushUndefined(BodyState&, const Instruction&);
void pushByte(BodyState&, const Instruction&);
void pushShort(BodyState&, const Instruction&);
void pushTrue(BodyState&, const Instruction&);
void pushFalse(BodyState&, const Instruction&);
void pushNan(BodyState&, const Instruction&);
void pushString(BodyState&, const Instruction&);
void pushInt(BodyState&, const Instruction&);
void pushDouble(BodyState&, const Instruction&);
void pushUint(BodyState&, const Instruction&);
void pop(BodyState&, const Instruction&);
void dup(BodyState&, const Instruction&);
void swap(BodyState&, const Instruction&);
// convert_s/i/u/b/o, esc_xelem/xattr, coerce, coerce_a/s/b/i/d/u/o
void changeType(BodyState&, const Instruction&);
void convertDouble(BodyState&, const Instruction&);
void asTypeLate(BodyState&, const Instruction&);
void asType(BodyState&, const Instruction&);  // astype: the type is the operand
void isType(BodyState&, const Instruction&);  // istype: the type is the operand
void negate(BodyState&, const Instruction&);
void increment(BodyState&, const Instruction&);
void decrement(BodyState&, const Instruction&);
void typeOf(BodyState&, const Instruction&);
void logicalNot(BodyState&, const Instruction&);
void bitNot(BodyState&, const Instruction&);
void in(BodyState&, const Instruction&);

// Properties, scopes and slots (properties.cpp).
void findProperty(BodyState&, const Instruction&);  // findproperty and findpropstrict
void getLex(BodyState&, const Instruction&);
void getProperty(BodyState&, const Instruction&);
void getSuper(BodyState&, const Instruction&);
void setSuper(BodyState&, const Instruction&);
void getDescendants(BodyState&, const Instruction&);
void deleteProperty(BodyState&, const Instruction&);
void setProperty(BodyState&, const Instruction&);  // setproperty and initproperty
void pushScope(BodyState&, const Instruction&);
void pushWith(BodyState&, const Instruction&);
void popScope(BodyState&, const Instruction&);
void getGlobalScope(BodyState&, const Instruction&);
void getScopeObject(BodyState&, const Instruction&);
void getSlot(BodyState&, const Instruction&);
void setSlot(BodyState&, const Instruction&);
void getOuterScope(BodyState&, const Instruction&);
void getGlobalSlot(BodyState&, const Instruction&);
void setGlobalSlot(BodyState&, const Instruction&);

// Calls, construction, closures and returns (calls.cpp).
void call(BodyState&, const Instruction&);
void construct(BodyState&, const Instruction&);
void callProperty(BodyState&, const Instruction&);
void callSuper(BodyState&, const Instruction&);
void constructProp(BodyState&, const Instruction&);
void callPropVoid(BodyState&, const Instruction&);
void callSuperVoid(BodyState&, const Instruction&);
void constructSuper(BodyState&, const Instruction&);
void callMethod(BodyState&, const Instruction&);  // callmethod: a method by dispatch id
void callStatic(BodyState&, const Instruction&);  // callstatic: a method by index
void newObject(BodyState&, const Instruction&);
void newArray(BodyState&, const Instruction&);
void applyType(BodyState&, const Instruction&);
void newActivation(BodyState&, const Instruction&);
void newClass(BodyState&, const Instruction&);
void newFunction(BodyState&, const Instruction&);
void returnVoid(BodyState&, const Instruction&);
void returnValue(BodyState&, const Instruction&);
void throwValue(BodyState&, const Instruction&);

// Control flow: branches.cpp, jumps.cpp, switches.cpp, exceptions.cpp, iteration.cpp.
void conditionalBranch(BodyState&, const Instruction&);
void jump(BodyState&, const Instruction&);
void lookupSwitch(BodyState&, const Instruction&);
void label(BodyState&, const Instruction&);  // the head of a loop not entered by a jump (loop_exits.cpp)
void newCatch(BodyState&, const Instruction&);
void hasNext2(BodyState&, const Instruction&);
void hasNext(BodyState&, const Instruction&);
void nextName(BodyState&, const Instruction&);
void nextValue(BodyState&, const Instruction&);

// E4X filters (e4x_filters.cpp).
void checkFilter(BodyState&, const Instruction&);

// XML literals (xml_literals.cpp).
void escapeXml(BodyState&, const Instruction&);  // esc_xelem, esc_xattr
void add(BodyState&, const Instruction&);        // add, which joins a literal's string too

// Namespaces as values and the default XML namespace (namespaces.cpp).
void pushNamespace(BodyState&, const Instruction&);
void defaultXmlNamespace(BodyState&, const Instruction&);      // dxns
void defaultXmlNamespaceLate(BodyState&, const Instruction&);  // dxnslate

// li8 .. sf64 and sxi1 .. sxi16 (domain_memory.cpp).
void domainMemory(BodyState&, const Instruction&);

}  // namespace tolvask::handlers
