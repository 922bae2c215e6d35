// Builds one method body from readable bytecode, decompiles it and hands back
// the printed lines; also a body's working state on its own, for driving the
// instruction handlers directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "abc/abc_file.h"
#include "engine/instruction.h"
#include "structure/output_lines.h"
#include "structure/print_context.h"
#include "support/abc_writer.h"
#include "swf/swf_document.h"

namespace tolvask::testing {

// Bytecode, one instruction at a time: Code().getlocal0().pushscope().returnvoid().
class Code {
public:
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const Bytes& bytes() const { return bytes_; }

    Code& op(std::uint8_t opcode) { return u8(opcode); }
    Code& u8(std::uint8_t value);
    Code& u30(std::uint32_t value);
    Code& s24(std::int32_t value);
    Code& append(const Code& other);

    Code& nop() { return op(0x02); }
    Code& throw_() { return op(0x03); }
    Code& getsuper(std::uint32_t mn) { return op(0x04).u30(mn); }
    Code& setsuper(std::uint32_t mn) { return op(0x05).u30(mn); }
    Code& kill(std::uint32_t reg) { return op(0x08).u30(reg); }
    Code& label() { return op(0x09); }
    // Any of the conditional branches (0x0C to 0x0F, 0x11 to 0x1A).
    Code& branch(std::uint8_t opcode, std::int32_t displacement) { return op(opcode).s24(displacement); }
    Code& iftrue(std::int32_t displacement) { return branch(0x11, displacement); }
    Code& iffalse(std::int32_t displacement) { return branch(0x12, displacement); }
    Code& jump(std::int32_t displacement) { return op(0x10).s24(displacement); }
    Code& lookupswitch(std::int32_t defaultOffset, const std::vector<std::int32_t>& caseOffsets);
    Code& pushwith() { return op(0x1C); }
    Code& popscope() { return op(0x1D); }
    Code& nextname() { return op(0x1E); }
    Code& pushnull() { return op(0x20); }
    Code& pushundefined() { return op(0x21); }
    Code& nextvalue() { return op(0x23); }
    Code& pushbyte(std::int8_t value) { return op(0x24).u8(static_cast<std::uint8_t>(value)); }
    Code& pushshort(std::uint32_t value) { return op(0x25).u30(value); }
    Code& pushtrue() { return op(0x26); }
    Code& pushfalse() { return op(0x27); }
    Code& pushnan() { return op(0x28); }
    Code& pop() { return op(0x29); }
    Code& dup() { return op(0x2A); }
    Code& swap() { return op(0x2B); }
    Code& pushstring(std::uint32_t string) { return op(0x2C).u30(string); }
    Code& pushint(std::uint32_t constant) { return op(0x2D).u30(constant); }
    Code& pushdouble(std::uint32_t constant) { return op(0x2F).u30(constant); }
    Code& pushscope() { return op(0x30); }
    Code& hasnext2(std::uint32_t objectReg, std::uint32_t indexReg) { return op(0x32).u30(objectReg).u30(indexReg); }
    Code& newfunction(std::uint32_t method) { return op(0x40).u30(method); }
    Code& call(std::uint32_t argc) { return op(0x41).u30(argc); }
    Code& construct(std::uint32_t argc) { return op(0x42).u30(argc); }
    Code& callsuper(std::uint32_t mn, std::uint32_t argc) { return op(0x45).u30(mn).u30(argc); }
    Code& callproperty(std::uint32_t mn, std::uint32_t argc) { return op(0x46).u30(mn).u30(argc); }
    Code& returnvoid() { return op(0x47); }
    Code& returnvalue() { return op(0x48); }
    Code& constructsuper(std::uint32_t argc) { return op(0x49).u30(argc); }
    Code& constructprop(std::uint32_t mn, std::uint32_t argc) { return op(0x4A).u30(mn).u30(argc); }
    Code& callsupervoid(std::uint32_t mn, std::uint32_t argc) { return op(0x4E).u30(mn).u30(argc); }
    Code& callpropvoid(std::uint32_t mn, std::uint32_t argc) { return op(0x4F).u30(mn).u30(argc); }
    Code& applytype(std::uint32_t count) { return op(0x53).u30(count); }
    Code& newobject(std::uint32_t pairs) { return op(0x55).u30(pairs); }
    Code& newarray(std::uint32_t count) { return op(0x56).u30(count); }
    Code& newactivation() { return op(0x57); }
    Code& newclass(std::uint32_t cls) { return op(0x58).u30(cls); }
    Code& getdescendants(std::uint32_t mn) { return op(0x59).u30(mn); }
    Code& newcatch(std::uint32_t exception) { return op(0x5A).u30(exception); }
    Code& findpropstrict(std::uint32_t mn) { return op(0x5D).u30(mn); }
    Code& findproperty(std::uint32_t mn) { return op(0x5E).u30(mn); }
    Code& getlex(std::uint32_t mn) { return op(0x60).u30(mn); }
    Code& setproperty(std::uint32_t mn) { return op(0x61).u30(mn); }
    Code& getlocal(std::uint32_t reg) { return op(0x62).u30(reg); }
    Code& setlocal(std::uint32_t reg) { return op(0x63).u30(reg); }
    Code& getglobalscope() { return op(0x64); }
    Code& getscopeobject(std::uint8_t index) { return op(0x65).u8(index); }
    Code& getproperty(std::uint32_t mn) { return op(0x66).u30(mn); }
    Code& initproperty(std::uint32_t mn) { return op(0x68).u30(mn); }
    Code& deleteproperty(std::uint32_t mn) { return op(0x6A).u30(mn); }
    Code& getslot(std::uint32_t slot) { return op(0x6C).u30(slot); }
    Code& setslot(std::uint32_t slot) { return op(0x6D).u30(slot); }
    Code& convert_s() { return op(0x70); }
    Code& esc_xelem() { return op(0x71); }
    Code& esc_xattr() { return op(0x72); }
    Code& convert_i() { return op(0x73); }
    Code& convert_u() { return op(0x74); }
    Code& convert_d() { return op(0x75); }
    Code& convert_b() { return op(0x76); }
    Code& checkfilter() { return op(0x78); }
    Code& coerce(std::uint32_t mn) { return op(0x80).u30(mn); }
    Code& coerce_a() { return op(0x82); }
    Code& coerce_s() { return op(0x85); }
    Code& astypelate() { return op(0x87); }
    Code& negate() { return op(0x90); }
    Code& increment() { return op(0x91); }
    Code& inclocal(std::uint32_t reg) { return op(0x92).u30(reg); }
    Code& decrement() { return op(0x93); }
    Code& declocal(std::uint32_t reg) { return op(0x94).u30(reg); }
    Code& typeof_() { return op(0x95); }
    Code& not_() { return op(0x96); }
    Code& bitnot() { return op(0x97); }
    Code& add() { return op(0xA0); }
    Code& subtract() { return op(0xA1); }
    Code& multiply() { return op(0xA2); }
    Code& divide() { return op(0xA3); }
    Code& in_() { return op(0xB4); }
    Code& increment_i() { return op(0xC0); }
    Code& decrement_i() { return op(0xC1); }
    Code& inclocal_i(std::uint32_t reg) { return op(0xC2).u30(reg); }
    Code& declocal_i(std::uint32_t reg) { return op(0xC3).u30(reg); }
    Code& getlocal0() { return op(0xD0); }
    Code& getlocal1() { return op(0xD1); }
    Code& getlocal2() { return op(0xD2); }
    Code& getlocal3() { return op(0xD3); }
    Code& setlocal0() { return op(0xD4); }
    Code& setlocal1() { return op(0xD5); }
    Code& setlocal2() { return op(0xD6); }
    Code& setlocal3() { return op(0xD7); }
    Code& debug(std::uint8_t kind, std::uint32_t name, std::uint8_t reg, std::uint32_t extra) {
        return op(0xEF).u8(kind).u30(name).u8(reg).u30(extra);
    }
    Code& debugline(std::uint32_t line) { return op(0xF0).u30(line); }
    Code& debugfile(std::uint32_t string) { return op(0xF1).u30(string); }

private:
    Bytes bytes_;
};

// What the method printer would be asked to print for a closure.
struct NestedCall {
    int indent = 0;
    std::uint32_t className = 0;
    std::uint32_t method = 0;
    std::string name;
    bool isStatic = false;
    bool isInitializer = false;
};

// The method and body records of a method under test, apart from its code.
struct MethodShape {
    MethodSpec method;                      // parameters, flags and parameter names
    std::vector<ExceptionSpec> exceptions;  // the body's exception entries
    std::vector<TraitSpec> traits;          // the activation object's slots
};

struct RunOptions {
    int baseIndent = 0;
    bool nested = false;
    bool isStatic = false;
    bool isInitializer = false;
    // The class side of the test class becomes PrintContext::currentClassInfo.
    bool withClassInfo = true;
    // Closures are printed as the method printer would: a header, braces and
    // the body one level deeper. Calls are recorded either way.
    bool printClosures = true;
    // Runs on the fresh context just before the body is decompiled.
    std::function<void(PrintContext&)> prepare = {};
};

// A row of a table of bodies and the lines they print.
struct BodyRow {
    const char* what;
    Code code;
    std::vector<std::string> expected;
};

// A method of `count` untyped parameters.
MethodShape parameters(std::size_t count);

// One ABC block holding the class "Main" and the built-in type names, plus
// whatever methods the test adds; decompiles one of its methods.
class EngineHarness {
public:
    EngineHarness();

    AbcWriter abc;
    std::uint32_t className = 0;  // QName "Main" in the unnamed package
    std::uint32_t intType = 0, uintType = 0, numberType = 0, stringType = 0, booleanType = 0, objectType = 0,
                  arrayType = 0, functionType = 0, xmlType = 0, xmlListType = 0, undefinedType = 0;
    // Static (class-side) traits of "Main", such as the slots a static initializer fills.
    std::vector<TraitSpec> classTraits;
    // Traits of the script that defines "Main", after its class trait: the slots of its global object.
    std::vector<TraitSpec> scriptTraits;

    // A QName in the unnamed package, one per local name.
    std::uint32_t name(std::string_view local);
    // A QName in a named package.
    std::uint32_t qname(std::string_view package, std::string_view local);
    // A MultinameL: the name comes from the stack at run time.
    std::uint32_t runtimeName();
    std::uint32_t string(std::string_view text) { return abc.addString(text); }

    // Adds a method and its body; returns the method index.
    std::uint32_t addMethod(const Code& code, const MethodShape& shape = {});

    // Builds the block, parses it and decompiles `method`: the printed lines,
    // each one its indent in TABs and its text.
    std::vector<std::string> decompile(std::uint32_t method, const RunOptions& options = {});
    // addMethod and decompile at once.
    std::vector<std::string> run(const Code& code, const MethodShape& shape = {}, const RunOptions& options = {});
    // Runs every row and expects its lines.
    void check(const std::vector<BodyRow>& rows, const MethodShape& shape = {}, const RunOptions& options = {});

    // What the last decompile left behind.
    AbcFile& abcFile() { return *abcFile_; }
    PrintContext& context() { return *context_; }
    const LineList& lines() const { return *lines_; }
    const std::vector<NestedCall>& nestedCalls() const { return nestedCalls_; }
    // The parsed class-side slot trait named `multiname`, or null.
    TraitSlotInfo* classSlot(std::uint32_t multiname);

private:
    std::unordered_map<std::string, std::uint32_t> names_;
    std::uint32_t runtimeName_ = 0;
    std::unique_ptr<SwfDocument> document_;
    AbcFile* abcFile_ = nullptr;
    std::uint32_t classIndex_ = 0;
    std::unique_ptr<PrintContext> context_;
    std::unique_ptr<LineList> lines_;
    std::vector<NestedCall> nestedCalls_;
};

// The lines of a list as `decompile` hands them back.
std::vector<std::string> lineTexts(const LineList& lines);

// A body's working state outside the instruction loop: items can be pushed
// with any text and handlers called one by one.
class BodyBench {
public:
    // `configure` may add names and constants to the block before it is built.
    explicit BodyBench(const std::function<void(EngineHarness&)>& configure = {});

    EngineHarness harness;
    BodyState& state() { return *state_; }
    AbcFile& abc() { return harness.abcFile(); }
    PrintContext& context() { return harness.context(); }

    ExprItem* push(std::string text, std::uint32_t type = 0);
    // Calls `handler` as the loop would for `opcode` with the given operands.
    void apply(Handler handler, std::uint8_t opcode, std::uint32_t index = 0, std::uint32_t second = 0);
    ExprItem& top();
    std::vector<std::string> stackTexts() const;
    std::vector<std::string> lines() const;

private:
    std::unique_ptr<BodyState> state_;
};

}  // namespace tolvask::testing
