// The instructions of the AVM2 set that other compilers than Flash Pro's
// write (ASC 2.0 and the AIR SDK, Alchemy, Haxe): each one printed, none
// left as unrecognised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Assembles short runs of bytecode by hand, passes them through the harness and compares the lines
// printed. Operands come from the parameter registers. A sequence that leaves a value is wrapped
// in a trace call so that the value reaches a printed line, while an instruction that prints its
// own statement runs bare. Names, numbers and methods must be added to the harness before the code
// that carries their indexes is built. The tests cover the printed text, the types coercions give,
// operands that cannot be resolved, and operands missing from the stack.
class engine_InstructionSet : public ::testing::Test {
protected:
    EngineHarness h;
    // Must stay below h: members are initialised in the order they are declared, and this one
    // calls the harness.
    std::uint32_t trace = h.name("trace");

    // trace(the value `push` leaves)
    Code traced(const Code& push) {
        Code code;
        // The object found for the name has to lie under the argument, because callpropvoid with a
        // count of 1 pops the argument first and then the object.
        code.findpropstrict(trace).append(push).callpropvoid(trace, 1);
        return code;
    }
    // The first parameter through an instruction without operands.
    static Code unary(std::uint8_t opcode) { return Code().getlocal1().op(opcode); }
    // The first parameter is pushed first, so it becomes the left operand: 0xC6 gives param1 -
    // param2, not the reverse.
    static Code binary(std::uint8_t opcode) { return Code().getlocal1().getlocal2().op(opcode); }
};

TEST_F(engine_InstructionSet, EachInstructionPrintsWhatItDoes) {
    std::uint32_t stringType = h.name("String");
    std::uint32_t f = h.name("f");
    // Larger than a signed 32-bit integer holds. Read as signed, it would print as -294967296.
    std::uint32_t big = h.abc.addUint(4000000000u);
    std::uint32_t ns = h.abc.addNamespace(0x08, "http://example.com/ns");
    // dxns takes the index of a string, while pushnamespace takes the index of a namespace, so the
    // two rows need entries in different tables.
    std::uint32_t uri = h.string("http://example.com/x");
    MethodSpec helperSpec;
    helperSpec.name = h.string("helper");
    // callstatic carries this method index, and the printed call takes its name from the method's
    // own entry, not from a name operand.
    std::uint32_t helper = h.abc.addMethod(helperSpec);
    MethodSpec qualifiedSpec;
    // The part up to the colon is dropped when the call is printed: this one becomes tidy().
    qualifiedSpec.name = h.string("Main/private:tidy");
    std::uint32_t qualified = h.abc.addMethod(qualifiedSpec);
    // The expected lines are the whole output of a row, so an empty list means that nothing may be
    // printed, as for getouterscope followed by a pop. The sum row needs its brackets, since
    // without them the multiplication would take param2 first.
    std::vector<BodyRow> rows = {
        {"astype", traced(Code().getlocal1().op(0x86).u30(stringType)), {"trace(param1 as String);"}},
        {"istype", traced(Code().getlocal1().op(0xB2).u30(stringType)), {"trace(param1 is String);"}},
        {"add_i", traced(binary(0xC5)), {"trace(param1 + param2);"}},
        {"subtract_i", traced(binary(0xC6)), {"trace(param1 - param2);"}},
        {"multiply_i", traced(binary(0xC7)), {"trace(param1 * param2);"}},
        {"negate_i", traced(unary(0xC4)), {"trace(-param1);"}},
        {"add_i in a sum", traced(Code().getlocal1().getlocal2().op(0xC5).getlocal1().op(0xC7)),
         {"trace((param1 + param2) * param1);"}},
        {"callproplex", traced(Code().findpropstrict(f).getlocal1().op(0x4C).u30(f).u30(1)), {"trace(f(param1));"}},
        {"finddef", traced(Code().op(0x5F).u30(f).getlocal1().callproperty(f, 1)), {"trace(f(param1));"}},
        {"pushuint", traced(Code().op(0x2E).u30(big)), {"trace(4000000000);"}},
        {"pushnamespace", traced(Code().op(0x31).u30(ns)), {"trace(new Namespace(\"http://example.com/ns\"));"}},
        {"hasnext", traced(binary(0x1F)), {"trace(__hasnext(param1, param2));"}},
        {"dxns", Code().op(0x06).u30(uri), {"default xml namespace = \"http://example.com/x\";"}},
        {"dxnslate", Code().getlocal1().op(0x07), {"default xml namespace = param1;"}},
        {"esc_xelem and esc_xattr", traced(Code().getlocal1().esc_xelem().esc_xattr()), {"trace(param1);"}},
        {"li8", traced(unary(0x35)), {"trace(li8(param1));"}},
        {"li16", traced(unary(0x36)), {"trace(li16(param1));"}},
        {"li32", traced(unary(0x37)), {"trace(li32(param1));"}},
        {"lf32", traced(unary(0x38)), {"trace(lf32(param1));"}},
        {"lf64", traced(unary(0x39)), {"trace(lf64(param1));"}},
        {"si8: the value, then the address", binary(0x3A), {"si8(param1, param2);"}},
        {"si16", binary(0x3B), {"si16(param1, param2);"}},
        {"si32", binary(0x3C), {"si32(param1, param2);"}},
        {"sf32", binary(0x3D), {"sf32(param1, param2);"}},
        {"sf64", binary(0x3E), {"sf64(param1, param2);"}},
        {"sxi1", traced(unary(0x50)), {"trace(sxi1(param1));"}},
        {"sxi8", traced(unary(0x51)), {"trace(sxi8(param1));"}},
        {"sxi16", traced(unary(0x52)), {"trace(sxi16(param1));"}},
        {"a load inside a store", Code().getlocal1().op(0x37).pushbyte(4).op(0x3C), {"si32(li32(param1), 4);"}},
        {"callstatic", Code().getlocal0().getlocal1().op(0x44).u30(helper).u30(1).pop(), {"helper(param1);"}},
        {"callstatic of a qualified method name", Code().getlocal0().op(0x44).u30(qualified).u30(0).pop(),
         {"tidy();"}},
        {"callmethod", Code().getlocal1().op(0x43).u30(3).u30(0).pop(), {"param1.method3();"}},
        {"getglobalslot", traced(Code().op(0x6E).u30(2)), {"trace(_globalSlot2);"}},
        {"setglobalslot", Code().getlocal1().op(0x6F).u30(2), {"_globalSlot2 = param1;"}},
        {"getouterscope", Code().op(0x67).u30(1).pop(), {}},
        {"bkpt, bkptline, timestamp, nop, label",
         Code().op(0x01).op(0xF2).u30(7).op(0xF3).nop().label().append(traced(Code().getlocal1())),
         {"trace(param1);"}},
        {"kill", Code().getlocal1().setlocal(3).kill(3).append(traced(Code().getlocal2())),
         {"var _loc_3:* = param1;", "trace(param2);"}},
    };
    // Two parameters fill registers 1 and 2. Register 3 is therefore a fresh local, and the kill
    // row prints its first store as a declaration.
    h.check(rows, parameters(2));
}

// The first store into a fresh register prints a declaration with the type of the stored value,
// which makes the effect of a coercion visible. The untyped param1 shows as * where the type is
// kept.
TEST_F(engine_InstructionSet, CoercionsGiveTheirTypes) {
    struct Row {
        const char* what;
        std::uint8_t opcode;
        const char* declaration;
    };
    const Row rows[] = {
        {"coerce_b", 0x81, "var _loc_3:Boolean = param1;"}, {"coerce_i", 0x83, "var _loc_3:int = param1;"},
        {"coerce_d", 0x84, "var _loc_3:Number = param1;"},  {"coerce_u", 0x88, "var _loc_3:uint = param1;"},
        {"coerce_o keeps the type", 0x89, "var _loc_3:* = param1;"},
        {"convert_o keeps the type", 0x77, "var _loc_3:* = param1;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(unary(row.opcode).setlocal(3), parameters(2)), (Lines{row.declaration}));
    }
}

// An operand may point outside its table or be cut off by the end of the code. The output must
// then be exactly one line naming the opcode.
TEST_F(engine_InstructionSet, DamagedOperandsStillEndTheBody) {
    struct Row {
        const char* what;
        Code code;
        const char* line;
    };
    // One past the index of the entry just added, so the smallest index that misses the table.
    std::uint32_t noUint = h.abc.addUint(1) + 1;
    const Row rows[] = {
        {"pushuint outside the table", Code().op(0x2E).u30(noUint), "// TODO: Unrecognized command 0x2e"},
        {"pushnamespace outside the table", Code().op(0x31).u30(5000), "// TODO: Unrecognized command 0x31"},
        {"dxns outside the strings", Code().op(0x06).u30(100000), "// TODO: Unrecognized command 0x06"},
        {"callstatic of no method", Code().getlocal0().op(0x44).u30(100000).u30(0), "// TODO: Unrecognized command 0x44"},
        {"astype without its operand", Code().getlocal1().op(0x86), "// TODO: Unrecognized command 0x86"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(row.code, parameters(1)), (Lines{row.line}));
    }
}

TEST_F(engine_InstructionSet, AnEmptyStackNeverBreaksTheNewInstructions) {
    const std::uint8_t noOperand[] = {0x07, 0x1F, 0x35, 0x39, 0x3A, 0x3E, 0x50, 0xC4, 0xC5, 0xC7, 0x77, 0x89};
    for (std::uint8_t opcode : noOperand) {
        SCOPED_TRACE(opcode);
        Lines lines = h.run(Code().op(opcode).returnvoid());
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("TODO"), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace tolvask
