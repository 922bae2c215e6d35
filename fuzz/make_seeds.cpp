// Writes the fuzz seeds: tiny SWF files, each reaching a different reader of
// the core (plain, zlib and LZMA files, every multiname kind, traits of every
// kind, method bodies, nested xz and lzma documents, a file cut short), and
// classes whose bodies use most of the instructions the decompiler knows, so
// that the fuzzer starts inside the instruction engine and the printers.
//
//   make_fuzz_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/abc_writer.h"
#include "support/swf_writer.h"

namespace {

using namespace tolvask::testing;

// One ABC block that touches every table: classes in nested and top-level
// packages, names of every multiname kind (a type name that names itself
// among them), names that need replacing, and bodies with exceptions and
// activation slots.
Bytes richAbc() {
    // Whatever is added to the pools gets an index that later calls take as a plain number, so
    // each name, namespace and method has to be created before the trait, class or body that
    // refers to it.
    AbcWriter abc;
    // The default value of run's parameter and the first value of the count slot both refer to
    // index 1 with kind 0x03, the int table, which is this entry. Index 0 is reserved in ABC
    // pools, so the first value added is number 1.
    abc.addInt(-7);
    // Above 2147483647, so this value fits only the unsigned table.
    abc.addUint(4000000000u);
    abc.addDouble(0.5);

    std::uint32_t intName = abc.qualifiedName("", "int");
    std::uint32_t vectorName = abc.qualifiedName("__AS3__.vec", "Vector");
    // A type name with one parameter, Vector.<int>. It is used below as the type of run's second
    // parameter.
    std::uint32_t vectorOfInt = abc.addTypeName(vectorName, {intName});
    // Points at itself: rendering must stop somewhere.
    std::uint32_t nextIndex = vectorOfInt + 1;
    // The parameter has to be the index that this very call hands out, which is why nextIndex is
    // computed as the previous type name plus one. Adding another multiname between the two calls
    // would make the entry point at that name instead, and the self-reference would be lost.
    abc.addTypeName(vectorName, {nextIndex});
    std::uint32_t publicNs = abc.packageNamespace("");
    std::uint32_t privateNs = abc.addNamespace(0x05, "");
    std::uint32_t nsSet = abc.addNsSet({publicNs, privateNs});
    // A name with a set of namespaces rather than a single one: "length" may be found in the
    // public or in the private namespace. The class below uses it both as an interface and as the
    // variable name of its exception handler.
    std::uint32_t lookup = abc.addMultiname(abc.addString("length"), nsSet);
    // Only the namespace set is stored here; the name itself comes from the stack at run time. The
    // next two kinds go further: RTQName stores the name and takes its namespace from the stack,
    // and RTQNameL stores nothing after its kind byte.
    abc.addRawMultiname(ByteWriter().u8(0x1B).u30(nsSet).take());                // MultinameL
    abc.addRawMultiname(ByteWriter().u8(0x0F).u30(abc.addString("rt")).take());  // RTQName
    abc.addRawMultiname(ByteWriter().u8(0x11).take());                           // RTQNameL
    // The package holds a control character and the class name is a reserved word. The escape ends
    // after 01 because the letter o is not a hexadecimal digit; a package part starting with a
    // letter from a to f would be swallowed into the escape.
    std::uint32_t oddName = abc.qualifiedName("com.\x01odd", "class");           // both need replacing

    // The value returned here serves as the superclass name of the odd class below, so that class
    // extends one from another package of the same block.
    std::uint32_t first = abc.addSimpleClass("com.example.shapes", "Circle");
    abc.addSimpleClass("com.example", "Main");
    abc.addSimpleClass("", "TopLevel");

    // A class with members of each trait kind and a body with a handler.
    std::uint32_t iinit = abc.addMethod({});
    std::uint32_t cinit = abc.addMethod({});
    MethodSpec withParams;
    withParams.paramTypes = {intName, vectorOfInt};
    withParams.returnType = intName;
    // 0x08 says that optional values follow, 0x80 that parameter names follow, and 0x02 that the
    // body needs an activation object. The options, the paramNames and the slot trait on the body
    // go with these bits, so change them together.
    withParams.flags = 0x08 | 0x80 | 0x02;
    // One option for two parameters: ABC assigns optional values to the last parameters, so the
    // default belongs to b and a stays required.
    withParams.options = {{1, 0x03}};
    withParams.paramNames = {abc.addString("a"), abc.addString("b")};
    std::uint32_t method = abc.addMethod(withParams);
    std::uint32_t getter = abc.addMethod({});
    std::uint32_t closure = abc.addMethod({});

    InstanceSpec instance;
    instance.name = oddName;
    instance.superName = first;
    // This flag announces a protected namespace in the instance record, so it goes together with
    // the protectedNs field set on the next line.
    instance.flags = 0x08;
    instance.protectedNs = privateNs;
    instance.interfaces = {lookup};
    instance.iinit = iinit;
    // The count slot has slot id 1, type int and a first value, given as pool index 1 and kind
    // 0x03. The last trait gets kind 2, a getter, where run keeps the default kind of a plain
    // method.
    instance.traits = {slotTrait(abc.qualifiedName("", "count"), 1, intName, 1, 0x03),
                       methodTrait(abc.qualifiedName("", "run"), method),
                       methodTrait(abc.qualifiedName("", "size"), getter, 2)};
    // Type 0 means no declared type, and kind 0x06 selects the double table, so the value is the
    // 0.5 added at the top.
    TraitSpec constant = slotTrait(abc.qualifiedName("", "LIMIT"), 2, 0, 1, 0x06);
    constant.kind = 0x46;  // const with metadata
    // The 0x40 bit set in the kind is what tells a reader that a metadata list follows the trait;
    // the bit and this list have to be present together.
    constant.metadata = {abc.addMetadata(abc.addString("Meta"), {{abc.addString("k"), abc.addString("v")}})};
    ClassSpec cls;
    cls.cinit = cinit;
    // Kind 5 is a function trait, which names a method index the way a method trait does; closure
    // gets its body in the loop below.
    cls.traits = {constant, TraitSpec{abc.qualifiedName("", "fn"), 5, 0, closure, 0, 0, {}}};
    std::uint32_t index = abc.addClass(instance, cls);

    std::uint32_t init = abc.addMethod({});
    // The script's trait uses the same multiname as the instance and the index returned by
    // addClass, which ties the name in the script to the class record.
    abc.addScript(init, {classTrait(oddName, index, 1)});

    // These five methods share one body: getlocal0, pushscope, returnvoid. The run method is
    // absent from the list because it gets its own body afterwards.
    for (std::uint32_t m : {iinit, cinit, getter, closure, init}) {
        abc.addBody(bodyFor(m, {0xD0, 0x30, 0x47}));
    }
    // getlocal0 pushscope; try { pushbyte 1 returnvalue } catch: returnvoid
    BodySpec body = bodyFor(method, {0xD0, 0x30, 0x24, 0x01, 0x48, 0x47});
    body.maxStack = 2;
    // Register 0 holds this and registers 1 and 2 hold the two parameters.
    body.localCount = 3;
    // The fields are start, end, handler, type and variable name. Counting bytes, pushbyte starts
    // at 2 and takes two, returnvalue is at 4 and returnvoid at 5, so the range 2 to 5 covers the
    // first two instructions and the handler begins right behind it. Any change to the byte list
    // above moves these offsets.
    body.exceptions = {{2, 5, 5, intName, lookup}};
    // A slot on the body describes the activation object that the method's 0x02 flag asks for.
    body.traits = {slotTrait(abc.qualifiedName("", "local"), 1, intName)};
    abc.addBody(body);
    return abc.build();
}

// The opcodes the engine seeds use.
enum Opcode : std::uint8_t {
    // The values are the instruction bytes themselves: Ops writes them unchanged, so the numbers
    // are part of the file format and the names are free to change.
    Nop = 0x02,
    Throw = 0x03,
    GetSuper = 0x04,
    SetSuper = 0x05,
    Kill = 0x08,
    Label = 0x09,
    // From here to IfStrictEq the operand is a signed 24-bit displacement, so these go through
    // branch, branchOver or branchBack. Passing one to op would write either no operand or one of
    // the wrong form, and everything after it would decode from the wrong byte.
    Jump = 0x10,
    IfTrue = 0x11,
    IfFalse = 0x12,
    IfNe = 0x14,
    IfLt = 0x15,
    IfStrictEq = 0x19,
    // Has a table of variable length behind it, which only lookupSwitch writes.
    LookupSwitch = 0x1B,
    PushWith = 0x1C,
    PopScope = 0x1D,
    NextName = 0x1E,
    PushNull = 0x20,
    PushUndefined = 0x21,
    NextValue = 0x23,
    PushByte = 0x24,
    PushShort = 0x25,
    PushTrue = 0x26,
    PushFalse = 0x27,
    PushNaN = 0x28,
    Pop = 0x29,
    Dup = 0x2A,
    Swap = 0x2B,
    PushString = 0x2C,
    PushInt = 0x2D,
    PushDouble = 0x2F,
    PushScope = 0x30,
    // Takes two register numbers, the object first and then the index; the instruction updates
    // both registers as the walk advances.
    HasNext2 = 0x32,
    NewFunction = 0x40,
    Construct = 0x42,
    CallSuper = 0x45,
    CallProperty = 0x46,
    ReturnVoid = 0x47,
    ReturnValue = 0x48,
    ConstructSuper = 0x49,
    ConstructProp = 0x4A,
    CallPropVoid = 0x4F,
    ApplyType = 0x53,
    NewObject = 0x55,
    NewArray = 0x56,
    NewActivation = 0x57,
    NewClass = 0x58,
    GetDescendants = 0x59,
    NewCatch = 0x5A,
    FindPropStrict = 0x5D,
    FindProperty = 0x5E,
    GetLex = 0x60,
    SetProperty = 0x61,
    GetLocal = 0x62,
    SetLocal = 0x63,
    GetGlobalScope = 0x64,
    GetScopeObject = 0x65,
    GetProperty = 0x66,
    InitProperty = 0x68,
    DeleteProperty = 0x6A,
    GetSlot = 0x6C,
    SetSlot = 0x6D,
    ConvertS = 0x70,
    ConvertI = 0x73,
    ConvertD = 0x75,
    ConvertB = 0x76,
    Coerce = 0x80,
    CoerceA = 0x82,
    CoerceS = 0x85,
    AsTypeLate = 0x87,
    Negate = 0x90,
    Increment = 0x91,
    IncLocal = 0x92,
    Decrement = 0x93,
    TypeOf = 0x95,
    Not = 0x96,
    BitNot = 0x97,
    Add = 0xA0,
    Subtract = 0xA1,
    Multiply = 0xA2,
    Divide = 0xA3,
    Modulo = 0xA4,
    LShift = 0xA5,
    URShift = 0xA7,
    BitOr = 0xA9,
    Equals = 0xAB,
    StrictEquals = 0xAC,
    LessThan = 0xAD,
    GreaterEquals = 0xB0,
    InstanceOf = 0xB1,
    IsTypeLate = 0xB3,
    In = 0xB4,
    IncrementI = 0xC0,
    IncLocalI = 0xC2,
    // These short forms carry the register number in the opcode, so they are one byte long.
    // Registers from 4 up need GetLocal or SetLocal with an operand.
    GetLocal0 = 0xD0,
    GetLocal1 = 0xD1,
    GetLocal2 = 0xD2,
    GetLocal3 = 0xD3,
    SetLocal1 = 0xD5,
    SetLocal2 = 0xD6,
    SetLocal3 = 0xD7,
    Debug = 0xEF,
    DebugLine = 0xF0,
    DebugFile = 0xF1,
};

// Bytecode one instruction at a time: Ops().op(GetLocal0).op(PushScope).op(ReturnVoid).
class Ops {
public:
    // For instructions without operands. The overloads differ only in operand count and none
    // checks that the count suits the opcode, so the caller has to know each instruction's layout.
    Ops& op(Opcode opcode) {
        out_.u8(opcode);
        return *this;
    }
    Ops& op(Opcode opcode, std::uint32_t operand) {
        // A u30 takes one byte for each seven bits: 5 is written as 05, while 300 becomes AC 02.
        // The length of an instruction therefore depends on its operand, and code that needs
        // offsets should measure them with size() instead of counting instructions.
        out_.u8(opcode).u30(operand);
        return *this;
    }
    Ops& op(Opcode opcode, std::uint32_t first, std::uint32_t second) {
        // Used where a name is followed by an argument count, as in the call and construct
        // instructions, and for the two registers of HasNext2.
        out_.u8(opcode).u30(first).u30(second);
        return *this;
    }
    // pushbyte and getscopeobject take one byte, not a u30.
    Ops& byteOp(Opcode opcode, std::uint8_t operand) {
        // The difference shows from 128 upwards: 200 as a u30 would be the two bytes C8 01, and
        // the second would be decoded as the next instruction. Pushbyte reads its operand as
        // signed, so 0xFF pushes -1.
        out_.u8(opcode).u8(operand);
        return *this;
    }
    // debug: kind, name string, register, and a last operand nothing reads.
    Ops& debug(std::uint8_t kind, std::uint32_t name, std::uint8_t reg) {
        out_.u8(Debug).u8(kind).u30(name).u8(reg).u30(0);
        return *this;
    }
    // A jump or branch; the displacement counts from the end of the instruction.
    Ops& branch(Opcode opcode, std::int32_t displacement) {
        // Going through an unsigned value makes the shifts well defined for negative
        // displacements. The low three bytes are written, lowest first: -14 becomes F2 FF FF. Bits
        // above the 24th are dropped, so the displacement has to lie between -8388608 and 8388607.
        auto bits = static_cast<std::uint32_t>(displacement);
        out_.u8(opcode).u8(bits & 0xFF).u8((bits >> 8) & 0xFF).u8((bits >> 16) & 0xFF);
        return *this;
    }
    // A branch over `skipped`, then `skipped` itself.
    Ops& branchOver(Opcode opcode, const Ops& skipped) {
        // The length of the fragment is exactly the displacement, since counting starts where the
        // branch ends. A fragment of pushfalse and returnvalue gives 2, so a taken branch lands
        // just behind it. The condition passed is the one for skipping, the opposite of the
        // source's if.
        branch(opcode, static_cast<std::int32_t>(skipped.size()));
        return append(skipped);
    }
    // A branch back to `offset`, an earlier position of this code.
    Ops& branchBack(Opcode opcode, std::uint32_t offset) {
        // The branch is not written yet when size() is read, so 4 is added for its opcode and
        // three displacement bytes. With the target at 10 and the code 20 bytes long, the branch
        // ends at 24 and the displacement is 10 - 24 = -14.
        return branch(opcode, static_cast<std::int32_t>(offset) - static_cast<std::int32_t>(size() + 4));
    }
    // lookupswitch: offsets from the instruction's own start.
    Ops& lookupSwitch(std::int32_t defaultOffset, std::initializer_list<std::int32_t> cases) {
        // The same three-byte layout as in branch, lowest byte first, but the offsets are not
        // relative to the end of the instruction, so the two helpers cannot share a displacement.
        auto s24 = [this](std::int32_t value) {
            auto bits = static_cast<std::uint32_t>(value);
            out_.u8(bits & 0xFF).u8((bits >> 8) & 0xFF).u8((bits >> 16) & 0xFF);
        };
        out_.u8(LookupSwitch);
        s24(defaultOffset);
        // The format stores the highest case index, not the number of cases: two cases are written
        // as 1. The list must hold at least one entry, or the subtraction would wrap around.
        out_.u30(static_cast<std::uint32_t>(cases.size() - 1));
        for (std::int32_t offset : cases) {
            s24(offset);
        }
        return *this;
    }
    Ops& append(const Ops& other) {
        // Copied byte for byte. Branches and switches inside a fragment stay right wherever it
        // lands because their offsets are relative; offsets for an exception table are absolute
        // and must be taken from the finished sequence.
        out_.raw(other.out_.bytes());
        return *this;
    }
    // Also the position of the next instruction, which is how loop starts, try ranges and handlers
    // are recorded while code is being built.
    std::uint32_t size() const { return static_cast<std::uint32_t>(out_.bytes().size()); }
    const Bytes& bytes() const { return out_.bytes(); }

private:
    ByteWriter out_;
};

// A method with its body; returns the method index.
std::uint32_t addCode(AbcWriter& abc, const MethodSpec& method, const Ops& code, std::uint32_t localCount = 8,
                      std::vector<ExceptionSpec> exceptions = {}, std::vector<TraitSpec> traits = {}) {
    // The method comes first because the body refers to it by index. Callers in turn need the
    // returned index for a trait, an initializer or a NewFunction operand, so code that makes a
    // closure is built after the closure itself.
    std::uint32_t index = abc.addMethod(method);
    BodySpec body = bodyFor(index, code.bytes());
    body.maxStack = 8;
    // Has to exceed the highest register the code touches, counting this as register 0 and then
    // the parameters. Code that uses register 7 needs 8, which is the default; initializers that
    // touch only this pass 1.
    body.localCount = localCount;
    // The difference between the two depths leaves room for five scopes pushed by the body itself.
    body.initScopeDepth = 3;
    body.maxScopeDepth = 8;
    body.exceptions = std::move(exceptions);
    body.traits = std::move(traits);
    abc.addBody(body);
    return index;
}

// Types are multiname indices and 0 means any type, so signature({0}, 0) takes one untyped
// argument. Flags, options and parameter names stay at their defaults; a caller that needs them
// sets them on the result.
MethodSpec signature(std::vector<std::uint32_t> paramTypes, std::uint32_t returnType) {
    MethodSpec spec;
    spec.paramTypes = std::move(paramTypes);
    spec.returnType = returnType;
    return spec;
}

// The script that makes a class and stores it, as compilers write it.
void addClassScript(AbcWriter& abc, std::uint32_t className, std::uint32_t superName, std::uint32_t classIndex) {
    Ops init;
    // The global object is pushed first and stays at the bottom of the stack as the target of the
    // final InitProperty. Scope index 0 can go through op because a u30 below 128 is a single
    // byte, the same as byteOp would write.
    init.op(GetLocal0).op(PushScope).op(GetScopeObject, 0);
    // The superclass is fetched twice: once for the scope stack, which the new class captures, and
    // once as the base class operand that NewClass replaces with the finished class.
    init.op(GetLex, superName).op(PushScope).op(GetLex, superName).op(NewClass, classIndex);
    // PopScope removes the superclass scope again, and InitProperty then takes the class and the
    // global object, leaving the stack empty.
    init.op(PopScope).op(InitProperty, className).op(ReturnVoid);
    // The script initializer is an ordinary method. The class index in the trait and in NewClass
    // is the same number, so the class must already have been added when this function is called.
    abc.addScript(addCode(abc, {}, init, 1), {classTrait(className, classIndex, 1)});
}

// A class whose bodies read and write properties, locals and static
// variables, call and construct, and push literals of every kind; its static
// initializer stores the first values of the static variables.
Bytes membersAbc() {
    AbcWriter abc;
    // Outside the 16-bit range of PushShort, so it has to come from the int pool through PushInt.
    const std::uint32_t minusForty = abc.addInt(-40000);
    abc.addUint(3000000000u);
    const std::uint32_t half = abc.addDouble(0.5);
    // From 1e21 on, ECMAScript number formatting switches to an exponent, so this exercises a
    // different way of writing a number than 0.5 does.
    const std::uint32_t big = abc.addDouble(1e21);

    const std::uint32_t intType = abc.qualifiedName("", "int");
    const std::uint32_t uintType = abc.qualifiedName("", "uint");
    const std::uint32_t numberType = abc.qualifiedName("", "Number");
    const std::uint32_t stringType = abc.qualifiedName("", "String");
    const std::uint32_t objectType = abc.qualifiedName("", "Object");
    const std::uint32_t arrayType = abc.qualifiedName("", "Array");
    const std::uint32_t sprite = abc.qualifiedName("flash.display", "Sprite");
    const std::uint32_t point = abc.qualifiedName("flash.geom", "Point");
    const std::uint32_t math = abc.qualifiedName("", "Math");
    const std::uint32_t trace = abc.qualifiedName("", "trace");
    const std::uint32_t player = abc.qualifiedName("com.example.game", "Player");
    // Shorthand for a name in the public namespace without a package. It adds to abc through the
    // captured reference.
    auto member = [&](std::string_view name) { return abc.qualifiedName("", name); };
    const std::uint32_t privateNs = abc.addNamespace(0x05, "com.example.game:Player");
    // The one member here named through a private namespace; the others created around it are
    // public.
    const std::uint32_t score = abc.addQName(privateNs, "_score");
    const std::uint32_t maxLives = member("MAX_LIVES"), nameSlot = member("NAME"), origin = member("ORIGIN");
    const std::uint32_t table = member("TABLE"), limit = member("LIMIT");
    const std::uint32_t lives = member("lives"), label = member("label"), items = member("items");
    const std::uint32_t x = member("x"), y = member("y"), floor = member("floor"), push = member("push");
    const std::uint32_t length = member("length"), check = member("check");

    // Each static variable is stored by finding its owner, pushing the value and initializing the
    // property. LIMIT at the end takes another route, getlocal0 and SetProperty, where register 0
    // is the class object.
    Ops cinit;
    cinit.op(GetLocal0).op(PushScope);
    cinit.op(FindProperty, maxLives).byteOp(PushByte, 3).op(InitProperty, maxLives);
    // The string holds quotes, a line break, a tab and a backslash, all of which need escaping
    // when it is printed as a literal.
    cinit.op(FindProperty, nameSlot).op(PushString, abc.addString("hero \"one\"\n\t\\")).op(InitProperty, nameSlot);
    cinit.op(FindProperty, origin).op(PushString, abc.addString("x")).byteOp(PushByte, 0);
    // NewObject takes pairs, not values: the count 2 consumes four stack entries and gives {x: 0,
    // y: -40000}.
    cinit.op(PushString, abc.addString("y")).op(PushInt, minusForty).op(NewObject, 2).op(InitProperty, origin);
    // The operand 0xFF is read as -1. The array becomes -1, 0.5, "s", true, false, null,
    // undefined, NaN and 1e21, and the 9 given to NewArray has to match the number of pushes, as
    // the owner found for TABLE lies just below them.
    cinit.op(FindProperty, table).byteOp(PushByte, 0xFF).op(PushDouble, half).op(PushString, abc.addString("s"));
    cinit.op(PushTrue).op(PushFalse).op(PushNull).op(PushUndefined).op(PushNaN).op(PushDouble, big);
    cinit.op(NewArray, 9).op(InitProperty, table);
    cinit.op(GetLocal0).op(PushShort, 30000).op(SetProperty, limit).op(ReturnVoid);

    Ops iinit;
    iinit.op(GetLocal0).op(PushScope).op(GetLocal0).op(ConstructSuper, 0);
    // Reads a static variable by name and stores it in an instance slot.
    iinit.op(GetLocal0).op(GetLex, maxLives).op(InitProperty, lives);
    // Register 1 is the constructor's only parameter, the one that gets a default value further
    // down.
    iinit.op(GetLocal0).op(PushString, abc.addString("player ")).op(GetLocal1).op(Add).op(SetProperty, label);
    iinit.op(GetLocal0).op(GetLex, arrayType).op(Construct, 0).op(SetProperty, items);
    iinit.op(GetLocal0).byteOp(PushByte, 0).op(InitProperty, score).op(ReturnVoid);

    Ops update;  // update(dt:Number):int
    // Registers: 1 is dt, 2 the scaled time, 3 the remaining lives, 4 the rounded step and 5 the
    // point. A trace for dt = 2, lives = 3 and an empty items array runs through the comments
    // below.
    update.op(GetLocal0).op(PushScope);
    // Register 2 becomes 2 * 0.5 = 1.
    update.op(GetLocal1).op(PushDouble, half).op(Multiply).op(ConvertD).op(SetLocal2);
    // Register 3 becomes 3 - 1 = 2, converted to int both before and after the subtraction.
    update.op(GetLocal0).op(GetProperty, lives).op(GetLocal2).op(ConvertI).op(Subtract).op(ConvertI).op(SetLocal3);
    update.op(FindPropStrict, trace).op(PushString, abc.addString("lives: ")).op(GetLocal3).op(Add);
    update.op(CallPropVoid, trace, 1);
    // Stores 2 in lives; the increment of register 3 two lines down comes later and so does not
    // reach the property.
    update.op(GetLocal0).op(GetLocal3).op(SetProperty, lives);
    // The receiver is pushed before the argument, and the count 1 excludes it. Math.floor(1) puts
    // 1 in register 4.
    update.op(GetLex, math).op(GetLocal2).op(CallProperty, floor, 1).op(ConvertI).op(SetLocal, 4);
    // An int increment of register 4 and an untyped one of register 3: they now hold 2 and 3.
    update.op(IncLocalI, 4).op(IncLocal, 3);
    update.op(GetLocal0).op(GetProperty, items).op(GetLocal, 4).op(CallPropVoid, push, 1);
    // FindPropStrict supplies the object that ConstructProp looks the class up on, so both have to
    // carry the same name. The result for the trace is new Point(3, 2).
    update.op(FindPropStrict, point).op(GetLocal3).op(GetLocal, 4).op(ConstructProp, point, 2);
    update.op(Coerce, point).op(SetLocal, 5);
    update.op(GetLocal0).op(GetLocal, 5).op(GetProperty, x).op(CallPropVoid, check, 1);
    // This is pushed twice, once to be consumed by the read and once to remain as the target of
    // the write: the stack form of _score = _score + 1.
    update.op(GetLocal0).op(GetLocal0).op(GetProperty, score).op(Increment).op(SetProperty, score);
    // With one item pushed, 1 % 2 is 1; combined with the point's y by BitOr that is 1 | 2 = 3,
    // and 3 / 2 converted to int returns 1.
    update.op(GetLocal0).op(GetProperty, items).op(GetProperty, length).byteOp(PushByte, 2).op(Modulo);
    update.op(GetLocal, 5).op(GetProperty, y).op(BitOr).op(GetLocal1).op(Divide).op(ConvertI).op(ReturnValue);

    Ops getter;
    getter.op(GetLocal0).op(PushScope).op(GetLocal0).op(GetProperty, label).op(ReturnValue);
    // The getter and this setter are later given the same trait name and differ only in trait
    // kind, 2 and 3.
    Ops setter;
    setter.op(GetLocal0).op(PushScope).op(GetLocal0).op(GetLocal1).op(CoerceS).op(SetProperty, label).op(ReturnVoid);
    Ops create;  // static create(n:int):Player
    // The int argument is converted to a string because the constructor's parameter is declared as
    // String.
    create.op(GetLocal0).op(PushScope).op(FindPropStrict, player).op(GetLocal1).op(ConvertS);
    create.op(ConstructProp, player, 1).op(Coerce, player).op(ReturnValue);

    MethodSpec constructor = signature({stringType}, 0);
    constructor.flags = 0x08;  // HasOptional
    // Kind 0x01 selects the string table, so the index has to come from addString. The constructor
    // has one parameter and one option, which makes it callable without arguments.
    constructor.options = {{abc.addString("anon"), 0x01}};
    InstanceSpec instance;
    instance.name = player;
    instance.superName = sprite;
    instance.protectedNs = abc.addNamespace(0x18, "com.example.game:Player");
    instance.iinit = addCode(abc, constructor, iinit);
    // The entries of a braced list are evaluated from left to right, so the addCode calls inside
    // it add their methods in the order written. The slot ids 1 to 4 are distinct within the
    // instance.
    instance.traits = {slotTrait(lives, 1, intType), slotTrait(label, 2, stringType), slotTrait(items, 3, arrayType),
                       slotTrait(score, 4, numberType),
                       methodTrait(member("update"), addCode(abc, signature({numberType}, intType), update)),
                       methodTrait(member("name"), addCode(abc, signature({}, stringType), getter), 2),
                       methodTrait(member("name"), addCode(abc, signature({stringType}, 0), setter), 3)};
    ClassSpec cls;
    cls.cinit = addCode(abc, {}, cinit, 1);
    // Built as a slot and then changed to kind 6, a constant, since both kinds share one layout.
    TraitSpec limitConst = slotTrait(limit, 5, uintType);
    limitConst.kind = 6;
    cls.traits = {slotTrait(maxLives, 1, intType),     slotTrait(nameSlot, 2, stringType),
                  slotTrait(origin, 3, objectType),    slotTrait(table, 4, arrayType),
                  limitConst,
                  methodTrait(member("create"), addCode(abc, signature({intType}, player), create))};
    // The call to addClass runs as an argument, so the class exists and has its index before the
    // script code is assembled.
    addClassScript(abc, player, sprite, abc.addClass(instance, cls));
    return abc.build();
}

// A class whose bodies make closures: one stored by the static initializer,
// one kept in an activation slot that itself makes another, and a catch
// block that stores the caught error in its scope.
Bytes closuresAbc() {
    AbcWriter abc;
    const std::uint32_t intType = abc.qualifiedName("", "int");
    const std::uint32_t objectType = abc.qualifiedName("", "Object");
    const std::uint32_t functionType = abc.qualifiedName("", "Function");
    const std::uint32_t errorType = abc.qualifiedName("", "Error");
    const std::uint32_t trace = abc.qualifiedName("", "trace");
    const std::uint32_t scheduler = abc.qualifiedName("com.example.util", "Scheduler");
    auto member = [&](std::string_view name) { return abc.qualifiedName("", name); };
    const std::uint32_t onTick = member("onTick"), handlers = member("handlers"), count = member("count");
    const std::uint32_t step = member("step"), helper = member("helper"), risky = member("risky");
    const std::uint32_t toStringName = member("toString"), id = member("id");

    // Built before the static initializer, which needs its method index as the operand of
    // NewFunction.
    Ops tick;  // function(n:int):void
    tick.op(GetLocal0).op(PushScope).op(FindPropStrict, trace).op(PushString, abc.addString("tick "));
    tick.op(GetLocal1).op(Add).op(CallPropVoid, trace, 1).op(ReturnVoid);
    const std::uint32_t tickFunction = addCode(abc, signature({intType}, 0), tick);

    Ops cinit;
    cinit.op(GetLocal0).op(PushScope);
    cinit.op(FindProperty, onTick).op(NewFunction, tickFunction).op(InitProperty, onTick);
    cinit.op(FindProperty, handlers).op(NewObject, 0).op(InitProperty, handlers).op(ReturnVoid);

    Ops twice;  // function(v:*):*, made inside the counter
    twice.op(GetLocal0).op(PushScope).op(GetLocal1).byteOp(PushByte, 2).op(Multiply).op(ReturnValue);
    // One untyped parameter and an untyped result.
    const std::uint32_t twiceFunction = addCode(abc, signature({0}, 0), twice);

    Ops counter;  // function():int
    counter.op(GetLocal0).op(PushScope);
    // The variable is reached by name through the captured scopes, not through a register: the
    // name is that of the slot in makeCounter's activation object, where this closure is created.
    counter.op(FindProperty, count).op(GetLex, count).op(IncrementI).op(SetProperty, count);
    // The result of helper is dropped by Pop, so the stack is empty again before the next
    // statement.
    counter.op(FindPropStrict, helper).op(NewFunction, twiceFunction).op(CallProperty, helper, 1).op(Pop);
    counter.op(GetLex, count).op(ReturnValue);
    const std::uint32_t counterFunction = addCode(abc, signature({}, intType), counter);

    Ops makeCounter;  // makeCounter(start:int):Function, with count and step in the activation
    // The activation object is duplicated so that one reference goes to register 2 and the other
    // onto the scope stack, where it becomes scope 1 above this at scope 0.
    makeCounter.op(GetLocal0).op(PushScope).op(NewActivation).op(Dup).op(SetLocal2).op(PushScope);
    makeCounter.byteOp(GetScopeObject, 1).op(GetLocal1).op(SetSlot, 1);
    // Creating the function while the activation is on the scope stack is what lets it see count.
    // Moving NewFunction ahead of that PushScope would leave the variable out of reach.
    makeCounter.byteOp(GetScopeObject, 1).op(NewFunction, counterFunction).op(Coerce, functionType);
    makeCounter.op(SetSlot, 2);
    makeCounter.byteOp(GetScopeObject, 1).op(GetSlot, 2).op(ReturnValue);
    MethodSpec makeCounterSpec = signature({intType}, functionType);
    makeCounterSpec.flags = 0x02;  // NeedActivation
    // Three registers: this, start and the activation object. The slot ids 1 and 2 in the traits
    // have to agree with the SetSlot and GetSlot operands above.
    const std::uint32_t makeCounterMethod =
        addCode(abc, makeCounterSpec, makeCounter, 3, {},
                {slotTrait(count, 1, intType), slotTrait(step, 2, functionType)});

    // guarded():void { try { risky(); } catch (e:Error) { trace(e); } }
    Ops guarded;
    guarded.op(GetLocal0).op(PushScope);
    // Offsets are recorded as the code grows, so they stay right if operands take more bytes. With
    // single-byte operands the try starts at 2, after getlocal0 and pushscope, ends at 6, and the
    // handler starts at 7.
    const std::uint32_t tryStart = guarded.size();
    guarded.op(GetLocal0).op(CallPropVoid, risky, 0);
    const std::uint32_t tryEnd = guarded.size();
    // The try block returns rather than jumping over the handler, which the
    // engine would then never decode.
    guarded.op(ReturnVoid);
    const std::uint32_t handlerStart = guarded.size();
    // Entering a handler empties the scope stack and leaves only the error on the operand stack,
    // so this has to be pushed as a scope again. The operand of NewCatch is the position in the
    // method's exception list, here its only entry.
    guarded.op(GetLocal0).op(PushScope).op(NewCatch, 0).op(Dup).op(SetLocal1).op(Dup).op(PushScope);
    // The stack holds the error below the catch object; Swap reverses them because SetSlot wants
    // the object first and the value on top. The error is then read back through scope 1, the
    // catch object just pushed.
    guarded.op(Swap).op(SetSlot, 1).op(FindPropStrict, trace).byteOp(GetScopeObject, 1).op(GetSlot, 1);
    guarded.op(CallPropVoid, trace, 1).op(PopScope).op(Kill, 1).op(ReturnVoid);
    // The exception entry gives start, end, handler, type and variable name. Two registers
    // suffice: this and the catch object.
    const std::uint32_t guardedMethod =
        addCode(abc, {}, guarded, 2, {{tryStart, tryEnd, handlerStart, errorType, abc.qualifiedName("", "e")}});

    Ops describe;  // override toString():String, through super
    describe.op(GetLocal0).op(PushScope).op(GetLocal0).op(CallSuper, toStringName, 0);
    // The string built so far stays on the stack while super.id is read and appended.
    describe.op(PushString, abc.addString("#")).op(Add).op(GetLocal0).op(GetSuper, id).op(Add);
    // Increments super.id beneath the return: SetSuper consumes its own object and value, so
    // ReturnValue finds the finished string that was left on the stack before them.
    describe.op(GetLocal0).op(GetLocal0).op(GetSuper, id).op(IncrementI).op(SetSuper, id).op(ReturnValue);

    Ops iinit;
    iinit.op(GetLocal0).op(PushScope).op(GetLocal0).op(ConstructSuper, 0).op(ReturnVoid);

    InstanceSpec instance;
    instance.name = scheduler;
    instance.superName = objectType;
    instance.iinit = addCode(abc, {}, iinit, 1);
    instance.traits = {methodTrait(member("makeCounter"), makeCounterMethod),
                       methodTrait(member("guarded"), guardedMethod),
                       methodTrait(toStringName, addCode(abc, signature({}, abc.qualifiedName("", "String")), describe))};
    // Works on the last trait, so toString must remain the final entry of the list above; a method
    // added behind it would receive the bit instead.
    instance.traits.back().kind |= 0x20;  // override
    ClassSpec cls;
    cls.cinit = addCode(abc, {}, cinit, 1);
    cls.traits = {slotTrait(onTick, 1, functionType), slotTrait(handlers, 2, objectType)};
    addClassScript(abc, scheduler, objectType, abc.addClass(instance, cls));
    return abc.build();
}

// A class in the top-level package whose one method runs through branches,
// a loop, a for-in walk, a switch, with, the type operators, XML descendants,
// vectors, debug instructions and a throw.
Bytes flowAbc() {
    AbcWriter abc;
    const std::uint32_t stringType = abc.qualifiedName("", "String");
    const std::uint32_t objectType = abc.qualifiedName("", "Object");
    const std::uint32_t booleanType = abc.qualifiedName("", "Boolean");
    const std::uint32_t intType = abc.qualifiedName("", "int");
    const std::uint32_t arrayType = abc.qualifiedName("", "Array");
    const std::uint32_t errorType = abc.qualifiedName("", "Error");
    const std::uint32_t vector = abc.qualifiedName("__AS3__.vec", "Vector");
    const std::uint32_t vectorOfInt = abc.addTypeName(vector, {intType});
    const std::uint32_t trace = abc.qualifiedName("", "trace");
    const std::uint32_t parser = abc.qualifiedName("", "Parser");
    auto member = [&](std::string_view name) { return abc.qualifiedName("", name); };
    const std::uint32_t key = member("key"), item = member("item"), depth = member("depth");
    // The name is taken from the stack at run time, as in data[k]. An instruction using this
    // multiname therefore pops one more value than with a fixed name, and the key has to be pushed
    // right after the object.
    const std::uint32_t runtimeName =
        abc.addRawMultiname(ByteWriter().u8(0x1B).u30(abc.addNsSet({abc.packageNamespace("")})).take());

    Ops parse;  // parse(input:String, data:Object):Boolean
    // Registers 1 and 2 are the parameters input and data; 3 is the counter i, 4 and 5 hold the
    // for-in index and object, and 6 and 7 take results.
    parse.op(DebugFile, abc.addString("Parser.as")).op(DebugLine, 12).op(GetLocal0).op(PushScope);
    parse.byteOp(PushByte, 0).op(SetLocal3);
    // if (input == null) return false;
    parse.op(GetLocal1).op(PushNull).branchOver(IfNe, Ops().op(PushFalse).op(ReturnValue));
    // do i++; while (i < 10); (the engine follows a forward jump, so the
    // loops here start with their bodies, not with a jump to the condition)
    const std::uint32_t loopStart = parse.size();
    // Label marks the target of a backward branch. Starting from 0, the counter is raised before
    // the test, so the body runs ten times and leaves register 3 at 10.
    parse.op(Label).op(IncLocalI, 3).op(GetLocal3).byteOp(PushByte, 10).branchBack(IfLt, loopStart);
    // A for-in walk over data: trace(k, data[k], the value).
    parse.byteOp(PushByte, 0).op(SetLocal, 4).op(GetLocal2).op(CoerceA).op(SetLocal, 5);
    const std::uint32_t walkStart = parse.size();
    parse.op(Label).op(GetLocal, 5).op(GetLocal, 4).op(NextName).op(CoerceS).op(SetLocal, 6);
    // The key is kept in register 6 because it is needed twice, as an argument of its own and as
    // the runtime name for data[k].
    parse.op(FindPropStrict, trace).op(GetLocal, 6).op(GetLocal2).op(GetLocal, 6).op(GetProperty, runtimeName);
    parse.op(GetLocal, 5).op(GetLocal, 4).op(NextValue).op(CallPropVoid, trace, 3);
    // HasNext2 takes the object register 5 and the index register 4 and pushes whether a property
    // is left. Killing both registers afterwards ends the life of the two loop variables.
    parse.op(HasNext2, 5, 4).branchBack(IfTrue, walkStart).op(Kill, 5).op(Kill, 4);
    // switch (i) { case 0: ...; case 1: ...; default: ... }
    Ops caseZero, caseOne, fallback;
    // The case bodies are built separately because the switch needs their lengths before they are
    // appended. None ends in a jump, so each falls through into the next.
    caseZero.op(GetLocal0).op(PushString, abc.addString("zero")).op(SetProperty, key);
    caseOne.op(GetLocal0).byteOp(PushByte, 1).op(Negate).op(BitNot).op(SetProperty, depth);
    fallback.op(GetLocal0).op(PushTrue).op(Not).op(ConvertB).op(SetProperty, item);
    parse.op(GetLocal3);
    // Opcode, default offset, one byte for the highest case index, and two case offsets: 11 bytes.
    // Another case adds three to this sum.
    const std::int32_t tableSize = 1 + 3 + 1 + 2 * 3;
    // Offsets count from the switch opcode, so the first body lies at 11. With single-byte
    // operands caseZero is 5 bytes and caseOne 7, which puts case 1 at 16 and the default at 23.
    const auto zeroAt = tableSize, oneAt = zeroAt + static_cast<std::int32_t>(caseZero.size());
    const auto defaultAt = oneAt + static_cast<std::int32_t>(caseOne.size());
    // The bodies have to be appended in the order used for the offsets. A counter of 10 matches
    // neither case and takes the default.
    parse.lookupSwitch(defaultAt, {zeroAt, oneAt}).append(caseZero).append(caseOne).append(fallback);
    // The type operators, in and delete.
    parse.op(FindPropStrict, trace).op(GetLocal1).op(TypeOf).op(PushString, abc.addString("k")).op(GetLocal2);
    parse.op(In).op(GetLocal2).op(GetLex, arrayType).op(InstanceOf).op(GetLocal2).op(GetLex, arrayType);
    // The 5 counts typeof input, "k" in data, data instanceof Array, data is Array and data as
    // Array.
    parse.op(IsTypeLate).op(GetLocal2).op(GetLex, arrayType).op(AsTypeLate).op(CallPropVoid, trace, 5);
    // Delete leaves a boolean behind, which is dropped here and kept in register 6 on the next
    // line, where the property name comes from the stack.
    parse.op(GetLocal2).op(DeleteProperty, key).op(Pop);
    parse.op(GetLocal2).op(GetLocal1).op(DeleteProperty, runtimeName).op(ConvertB).op(SetLocal, 6);
    // with (data) { depth = depth << 2 >>> 1; }
    parse.op(GetLocal2).op(PushWith).op(FindProperty, depth).op(GetLex, depth).byteOp(PushByte, 2).op(LShift);
    // A depth of 5 would become 20 and then 10. PopScope balances PushWith, so later lookups no
    // longer pass through data.
    parse.byteOp(PushByte, 1).op(URShift).op(SetProperty, depth).op(PopScope);
    // XML, vectors, the stack operators and comparisons.
    parse.op(GetLocal2).op(GetDescendants, item).op(SetLocal, 6);
    // ApplyType takes the generic class and one type argument, and its result is then constructed.
    // The Coerce names the same type through the type name multiname, not through the pieces.
    parse.op(GetLex, vector).op(GetLex, intType).op(ApplyType, 1).op(Construct, 0).op(Coerce, vectorOfInt);
    parse.op(SetLocal, 7);
    // Dup and Add double i, but Swap and Pop then discard that sum, so what gets decremented and
    // stored as the new i is input.
    parse.op(GetLocal3).op(Dup).op(Add).op(GetLocal1).op(Swap).op(Pop).op(Decrement).op(SetLocal3);
    parse.op(GetLocal3).op(GetLocal1).op(StrictEquals).op(GetLocal3).op(GetLocal1).op(Equals).op(LessThan);
    // Compares two comparison results: whether (i === input) < (i == input) equals i >= 4.
    parse.op(GetLocal3).byteOp(PushByte, 4).op(GreaterEquals).op(Equals).op(SetLocal, 6);
    // A jump across two bytes that control flow never enters.
    parse.branchOver(Jump, Ops().op(Nop).op(Label));
    parse.op(GetGlobalScope).op(GetProperty, trace).op(Pop);
    // The branch is taken when the two values are identical, so return true runs when they differ.
    // Likewise, the throw below runs only when i is true in a boolean sense.
    parse.op(GetLocal, 6).op(GetLocal, 7).branchOver(IfStrictEq, Ops().op(PushTrue).op(ReturnValue));
    parse.op(GetLocal3).branchOver(IfFalse, Ops().op(FindPropStrict, errorType).op(PushString, abc.addString("bad"))
                                              .op(ConstructProp, errorType, 1).op(Throw));
    parse.debug(1, abc.addString("i"), 3).op(PushFalse).op(ReturnValue);

    Ops iinit;
    iinit.op(GetLocal0).op(PushScope).op(GetLocal0).op(ConstructSuper, 0).op(ReturnVoid);
    Ops cinit;
    // The class has no static variables, so its initializer only sets up the scope.
    cinit.op(GetLocal0).op(PushScope).op(ReturnVoid);

    InstanceSpec instance;
    instance.name = parser;
    instance.superName = objectType;
    instance.flags = 0x01;  // sealed
    instance.iinit = addCode(abc, {}, iinit, 1);
    // The highest register used by parse is 7, hence the 8.
    instance.traits = {slotTrait(key, 1, stringType), slotTrait(item, 2, objectType), slotTrait(depth, 3, intType),
                       methodTrait(member("parse"), addCode(abc, signature({stringType, objectType}, booleanType),
                                                            parse, 8))};
    ClassSpec cls;
    cls.cinit = addCode(abc, {}, cinit, 1);
    addClassScript(abc, parser, objectType, abc.addClass(instance, cls));
    return abc.build();
}

// The least a document needs to have a class to show; the nested files use it so that each level
// holds a class of its own.
Bytes smallAbc(std::string_view package, std::string_view name) {
    AbcWriter abc;
    abc.addSimpleClass(package, name);
    return abc.build();
}

// A FileAttributes tag, a DefineButton tag (which the reader notes) and the ABC.
std::vector<Bytes> richTags() {
    // The tags are built anew on each call, and every compression variant below wraps the same
    // content, so those seeds differ only in their container.
    return {tag(69, {0x08, 0, 0, 0}), tag(7, {1, 0, 0}), doAbcTag("frame1", richAbc()), endTag()};
}

Bytes nestedFile(const Bytes& packed) {
    // The outer file has a class as well as the packed data, so a reader finds something at both
    // levels.
    return swfFile({doAbcTag("outer", smallAbc("outer", "Loader")), defineBinaryDataTag(1, packed), endTag()});
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    // If the file could not be opened the stream is already in a failed state and this writes
    // nothing; the result below covers both cases. Folders are not created, so they have to exist
    // beforehand.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for a wrong number of arguments, 1 for a file that could not be written, 0
    // when all seeds are in place.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SWF_FOLDER ABC_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string abcFolder = argv[2];
    Bytes inner = swfFile({doAbcTag("inner", smallAbc("inner.pkg", "Hidden")), endTag()}, Compression::Zlib);
    // Kept in a variable because the cut seed takes two iterators from it, which have to belong to
    // the same object. The cut keeps the first half, rounded down: 500 bytes of 1001.
    Bytes compressed = swfFile(richTags(), Compression::Zlib);
    const std::pair<const char*, Bytes> seeds[] = {
        {"rich-fws.swf", swfFile(richTags())},
        {"rich-cws.swf", compressed},
        {"nested-xz.swf", nestedFile(xzCompress(inner))},
        {"nested-lzma.swf", nestedFile(lzmaAloneCompress(inner))},
        // Two levels: an xz file inside an xz file.
        {"nested-twice.swf", nestedFile(xzCompress(nestedFile(xzCompress(inner))))},
        {"cws-cut.swf", Bytes(compressed.begin(), compressed.begin() + compressed.size() / 2)},
        {"rich-zws.swf", swfFile(richTags(), Compression::Lzma)},
        {"rich-zws-no-end-marker.swf", swfFile(richTags(), Compression::LzmaWithoutEndMarker)},
        {"nested-zws.swf", nestedFile(xzCompress(swfFile({doAbcTag("inner", smallAbc("inner.pkg", "Hidden")), endTag()},
                                                         Compression::Lzma)))},
        {"no-end-tag.swf", swfFile({doAbcTag("", smallAbc("", "Alone"))})},
        {"engine-members.swf", swfFile({doAbcTag("members", membersAbc()), endTag()})},
        {"engine-closures.swf", swfFile({doAbcTag("closures", closuresAbc()), endTag()})},
        {"engine-flow.swf", swfFile({doAbcTag("flow", flowAbc()), endTag()})},
    };
    // The ABC target takes bare blocks.
    const std::pair<const char*, Bytes> abcSeeds[] = {
        {"rich.abc", richAbc()},
        {"members.abc", membersAbc()},
        {"closures.abc", closuresAbc()},
        {"flow.abc", flowAbc()},
    };
    // Stops at the first failure; seeds written before it stay in the folder.
    for (const auto& [name, bytes] : seeds) {
        if (!writeFile(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    // These are the same blocks the SWF seeds embed, written without any container around them.
    for (const auto& [name, bytes] : abcSeeds) {
        if (!writeFile(abcFolder + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", abcFolder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
