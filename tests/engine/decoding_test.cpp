// The decoding table, operand lengths, opcodes the engine does not know,
// damaged operands and the end of a body.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/control_block.h"
#include "engine/decoding_table.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;
using L = OperandLayout;

// The line a body ends with when decoding stops. The opcode is padded to two lower-case hex
// digits, so 0x02 gives "0x02" and 0xEF gives "0xef". A byte never needs a third digit, so the
// text always fits the buffer.
std::string unrecognised(std::uint8_t opcode) {
    char text[64];
    std::snprintf(text, sizeof text, "// TODO: Unrecognized command 0x%02x", opcode);
    return text;
}

// Every opcode the engine decodes, with the operands that follow it.
const std::map<std::uint8_t, OperandLayout>& decodedOpcodes() {
    // Built once by the lambda, on the first call; later calls return a reference to the same map,
    // which lives to the end of the program. The tests share it, so a change to this list alters
    // both which opcodes must have a row and which ones must end a body.
    static const std::map<std::uint8_t, OperandLayout> opcodes = [] {
        std::map<std::uint8_t, OperandLayout> m = {
            {0x02, L::None}, {0x03, L::None},         {0x04, L::U30},  {0x05, L::U30},  {0x06, L::U30},
            {0x07, L::None}, {0x08, L::U30},
            {0x09, L::None}, {0x10, L::S24},          {0x1B, L::LookupSwitch},          {0x1C, L::None},
            {0x1D, L::None}, {0x1E, L::None},         {0x20, L::None}, {0x21, L::None}, {0x23, L::None},
            {0x24, L::U8},   {0x25, L::U30},          {0x26, L::None}, {0x27, L::None}, {0x28, L::None},
            {0x29, L::None}, {0x2A, L::None},         {0x2B, L::None}, {0x2C, L::U30},  {0x2D, L::U30},
            {0x2F, L::U30},  {0x30, L::None},         {0x32, L::U30U30},                {0x40, L::U30},
            {0x41, L::U30},  {0x42, L::U30},          {0x45, L::U30U30},                {0x46, L::U30U30},
            {0x47, L::None}, {0x48, L::None},         {0x49, L::U30},  {0x4A, L::U30U30},
            {0x4E, L::U30U30},                        {0x4F, L::U30U30},                {0x53, L::U30},
            {0x55, L::U30},  {0x56, L::U30},          {0x57, L::None}, {0x58, L::U30},  {0x59, L::U30},
            {0x5A, L::U30},  {0x5D, L::U30},          {0x5E, L::U30},  {0x60, L::U30},  {0x61, L::U30},
            {0x62, L::U30},  {0x63, L::U30},          {0x64, L::None}, {0x65, L::U8},   {0x66, L::U30},
            {0x68, L::U30},  {0x6A, L::U30},          {0x6C, L::U30},  {0x6D, L::U30},  {0x78, L::None},
            {0x80, L::U30},  {0x82, L::None},         {0x85, L::None}, {0x87, L::None}, {0x90, L::None},
            {0x91, L::None}, {0x92, L::U30},          {0x93, L::None}, {0x94, L::U30},  {0x95, L::None},
            {0x96, L::None}, {0x97, L::None},         {0xB4, L::None}, {0xC0, L::None}, {0xC1, L::None},
            {0xC2, L::U30},  {0xC3, L::U30},          {0xEF, L::Debug},                 {0xF0, L::U30},
            {0xF1, L::U30},
        };
        // The rest of the documented set: what ASC 2.0, Alchemy and Haxe write.
        const std::map<std::uint8_t, OperandLayout> more = {
            {0x01, L::None}, {0x06, L::U30},    {0x07, L::None},    {0x1F, L::None}, {0x2E, L::U30},
            {0x31, L::U30},  {0x43, L::U30U30}, {0x44, L::U30U30}, {0x4C, L::U30U30}, {0x5F, L::U30},
            {0x67, L::U30},  {0x6E, L::U30},    {0x6F, L::U30},    {0x77, L::None}, {0x81, L::None},
            {0x83, L::None}, {0x84, L::None},   {0x86, L::U30},    {0x88, L::None}, {0x89, L::None},
            {0xB2, L::U30},  {0xF2, L::U30},    {0xF3, L::None},
        };
        // insert keeps an entry that is already there, so for 0x06 and 0x07, which stand in both
        // lists, the first list decides. The loops below assign through operator[] and would
        // overwrite instead, so their ranges have to stay clear of opcodes with another layout.
        m.insert(more.begin(), more.end());
        for (int op = 0x35; op <= 0x3E; ++op) m[static_cast<std::uint8_t>(op)] = L::None;  // li8 .. sf64
        for (int op = 0x50; op <= 0x52; ++op) m[static_cast<std::uint8_t>(op)] = L::None;  // sxi1 .. sxi16
        for (int op = 0xC4; op <= 0xC7; ++op) m[static_cast<std::uint8_t>(op)] = L::None;  // negate_i .. multiply_i
        for (int op = 0x0C; op <= 0x0F; ++op) m[static_cast<std::uint8_t>(op)] = L::S24;   // ifnlt .. ifnge
        // The run of branches stops at 0x1A because 0x1B, the lookupswitch, has a layout of its
        // own. 0x10 between the two loops is already in the first list as S24.
        for (int op = 0x11; op <= 0x1A; ++op) m[static_cast<std::uint8_t>(op)] = L::S24;   // iftrue .. ifstrictne
        for (int op = 0x70; op <= 0x76; ++op) m[static_cast<std::uint8_t>(op)] = L::None;  // convert_s .. convert_b
        for (int op = 0xA0; op <= 0xB1; ++op) m[static_cast<std::uint8_t>(op)] = L::None;  // add .. instanceof
        m[0xB3] = L::None;                                                                   // istypelate
        for (int op = 0xD0; op <= 0xD7; ++op) m[static_cast<std::uint8_t>(op)] = L::None;  // get/setlocal_0..3
        return m;
    }();
    return opcodes;
}

// Goes through all 256 byte values instead of just the map's keys, so the comparison works both
// ways: a listed opcode without a row fails, and so does a row for an opcode the map leaves out.
// Adding an opcode to the engine therefore means adding it to decodedOpcodes() as well.
TEST(engine_DecodingTable, DecodesExactlyTheListedOpcodesWithTheirOperands) {
    const auto& expected = decodedOpcodes();
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        const OpcodeRow* row = opcodeRow(static_cast<std::uint8_t>(op));
        auto found = expected.find(static_cast<std::uint8_t>(op));
        if (found == expected.end()) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        // An ASSERT, since the next two lines read through the pointer.
        ASSERT_NE(row, nullptr);
        // Catches a lookup that returns a neighbour's row, which the layout check alone would miss
        // where both have the same operands.
        EXPECT_EQ(row->opcode, op);
        EXPECT_EQ(row->layout, found->second);
    }
}

// Length counts the opcode byte too. A u30 holds seven bits to a byte, so values up to 127 take
// one byte, up to 16383 two and up to 2097151 three. callproperty(300, 70000) is thus 1 + 2 + 3 =
// 6 bytes.
TEST(engine_DecodingTable, InstructionLengthsFollowTheLayout) {
    struct Row {
        const char* what;
        Code code;
        std::uint32_t length;
    };
    // The expected lengths are written as sums in operand order. For debug that is the opcode, a
    // u8, 20000 as a three-byte u30, a u8, and 128 as a two-byte u30: 8 in all. The lookupswitch
    // has its default s24, a one-byte count and three s24 offsets: 14.
    const Row rows[] = {
        {"u30 of five bytes", Code().pushshort(0xFFFFFFFF), 6},
        {"two u30", Code().callproperty(300, 70000), 1 + 2 + 3},
        {"u8", Code().getscopeobject(200), 2},
        {"s24", Code().jump(-5), 4},
        {"debug", Code().debug(1, 20000, 3, 128), 1 + 1 + 3 + 1 + 2},
        {"lookupswitch with three cases", Code().lookupswitch(0, {1, 2, 3}), 1 + 3 + 1 + 9},
        {"no operand", Code().pushnull(), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Bytes& code = row.code.bytes();
        Instruction instruction;
        // The row from opcodeRow is dereferenced unchecked, so each code sample here has to begin
        // with an opcode that the table holds.
        ASSERT_TRUE(decodeInstruction(code.data(), code.size(), 0, *opcodeRow(code[0]), instruction));
        EXPECT_EQ(instruction.length, row.length);
    }
    // A right length does not prove right values. Two different operands show that the first one
    // read lands in index and the next in second.
    Instruction call;
    Bytes bytes = Code().callproperty(300, 70000).bytes();
    ASSERT_TRUE(decodeInstruction(bytes.data(), bytes.size(), 0, *opcodeRow(0x46), call));
    EXPECT_EQ(call.index, 300u);
    EXPECT_EQ(call.second, 70000u);
    // Offsets are signed 24-bit numbers. Without sign extension -7 would come out as 16777209, so
    // negative values are used for both the default and a case.
    Instruction sw;
    bytes = Code().lookupswitch(-7, {10, -20}).bytes();
    ASSERT_TRUE(decodeInstruction(bytes.data(), bytes.size(), 0, *opcodeRow(0x1B), sw));
    EXPECT_EQ(sw.offsetOperand, -7);
    EXPECT_EQ(sw.caseOffsets, (std::vector<std::int32_t>{10, -20}));
}

class engine_Decoding : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers of trace and end call it, and members are
    // initialised in the order they are declared. gtest builds a new fixture for each test, so
    // names and constants added by one test do not shift the indices of another.
    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    std::uint32_t end = h.string("end");

    // The call that closes every body below: whatever came before was decoded
    // to its last operand byte when this line is printed.
    Code& finish(Code& code) { return code.findpropstrict(trace).pushstring(end).callpropvoid(trace, 1); }
};

// Each row runs one or more instructions and then the closing call from finish(). If an operand
// were skipped a byte short or long, its leftover bytes would be read as opcodes or the start of
// the call would be swallowed, and the last line would no longer be the expected trace.
TEST_F(engine_Decoding, EveryOperandIsSkippedWhole) {
    // Enough names that the next ones need two-byte u30 operands.
    for (int i = 0; i < 130; ++i) {
        h.name("pad" + std::to_string(i));
    }
    std::uint32_t x = h.name("x");
    // Guards the premise of the rows below: an index up to 127 fits one byte, and a decoder that
    // skipped just one byte of a u30 would then still pass.
    ASSERT_GT(x, 127u);
    std::uint32_t word = h.string("word");
    std::uint32_t bigInt = h.abc.addInt(-70000);
    std::uint32_t half = h.abc.addDouble(0.5);
    std::uint32_t closure = h.addMethod(Code().returnvoid());
    MethodShape shape;
    // Gives getslot and setslot a slot to find. The slot number 300 also makes their operand two
    // bytes long.
    shape.traits = {slotTrait(x, 300, h.intType)};
    // newcatch(0) needs an exception entry with index 0 to refer to.
    shape.exceptions = {ExceptionSpec{1000, 1001, 1002, 0, 0}};  // a range no body here reaches
    struct Row {
        const char* what;
        Code code;
    };
    // Registers from 200 up need two-byte u30 operands yet stay below the limit of 260. For
    // getscopeobject, 200 is a single u8 with its high bit set: read as a u30, it would take the
    // following pop along as its second byte.
    const Row rows[] = {
        {"debug", Code().debug(1, 300, 2, 70000)},
        {"debugline", Code().debugline(100000)},
        {"debugfile", Code().debugfile(word)},
        {"label and nop", Code().label().nop().checkfilter()},
        {"pushshort", Code().pushshort(70000).pop()},
        {"pushbyte", Code().pushbyte(-3).pop()},
        {"pushstring", Code().pushstring(word).pop()},
        {"pushint", Code().pushint(bigInt).pop()},
        {"pushdouble", Code().pushdouble(half).pop()},
        {"getlocal, setlocal, kill", Code().getlocal(200).setlocal(201).kill(201)},
        {"inclocal and declocal", Code().inclocal(202).declocal(202).inclocal_i(202).declocal_i(202)},
        {"getsuper and setsuper", Code().getlocal0().getsuper(x).getlocal0().pushnull().setsuper(x).pop()},
        {"getdescendants", Code().getlocal0().getdescendants(x).pop()},
        {"deleteproperty", Code().getlocal0().deleteproperty(x).coerce_a().setlocal(203)},
        {"getslot and setslot", Code().getlocal0().dup().getslot(300).setslot(300)},
        {"coerce", Code().pushnull().coerce(x).pop()},
        {"hasnext2", Code().hasnext2(200, 201).pop()},
        {"newfunction", Code().newfunction(closure).pop()},
        {"call and construct", Code().pushnull().pushnull().call(0).getlex(x).construct(0).setlocal(204).setlocal(205)},
        {"calls by name", Code()
                              .getlocal0()
                              .callproperty(x, 0)
                              .getlocal0()
                              .callsuper(x, 0)
                              .getlocal0()
                              .constructprop(x, 0)
                              .setlocal(206)
                              .pop()
                              .pop()
                              .getlocal0()
                              .callsupervoid(x, 0)
                              .getlocal0()
                              .callpropvoid(x, 0)
                              .getlocal0()
                              .constructsuper(0)},
        {"literals", Code().getlex(x).applytype(0).newobject(0).newarray(0).pop().pop().pop()},
        {"scopes", Code().newactivation().pushscope().getlex(x).newclass(0).pop().getscopeobject(200).pop()},
        {"newcatch", Code().newcatch(0).pop().pop()},
        {"find and get", Code().findpropstrict(x).findproperty(x).getlex(x).pop().pop().getproperty(x).pop()},
        {"set and init", Code().findproperty(x).pushnull().setproperty(x).findproperty(x).pushnull().initproperty(x)},
        {"branches", Code().pushtrue().iftrue(0).pushnull().pushnull().branch(0x0C, 0).pushnull().iffalse(0)},
        // Every displacement leads to the instruction after it (14 bytes on).
        {"lookupswitch", Code().pushbyte(0).lookupswitch(14, {14, 14, 14})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // finish() appends to the object it is given and the rows are const, so the row's code is
        // copied first.
        Code code = row.code;
        Lines lines = h.run(finish(code), shape, RunOptions{.printClosures = false});
        // Drops lines whose first character after the tabs is also their last closing brace: for
        // "\t}" both searches give 1. An empty line, or one of tabs alone, gives npos twice and is
        // dropped as well, so the substr below cannot start at npos. The trace line has no brace
        // and ends the loop.
        while (!lines.empty() && lines.back().find_first_not_of('\t') == lines.back().rfind('}')) {
            lines.pop_back();  // the braces of blocks the row opened
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().substr(lines.back().find_first_not_of('\t')), "trace(\"end\");");
        // The last line only shows that decoding got to the end; this looks for markers printed on
        // the way there.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("TODO"), std::string::npos) << line;
        }
    }
}

// The reverse of the test above: for an opcode without a row, the call before it is printed, then
// the marker, and nothing of the call that finish() appends after it. An exact match of two lines
// proves all three.
TEST_F(engine_Decoding, AnOpcodeOutsideTheTableEndsTheBody) {
    for (int op = 0; op < 256; ++op) {
        if (decodedOpcodes().count(static_cast<std::uint8_t>(op))) {
            continue;
        }
        SCOPED_TRACE(op);
        Code code;
        code.findpropstrict(trace).callpropvoid(trace, 0).op(static_cast<std::uint8_t>(op));
        EXPECT_EQ(h.run(finish(code)), (Lines{"trace();", unrecognised(static_cast<std::uint8_t>(op))}));
    }
}

TEST_F(engine_Decoding, DamagedOperandsEndTheBodyAsAnUnknownOpcodeWould) {
    std::uint32_t x = h.name("x");
    // Both constants are added before the rows are built and none after, so index + 1 in the rows
    // is the first one past the end of its table.
    std::uint32_t intConstant = h.abc.addInt(5);
    std::uint32_t doubleConstant = h.abc.addDouble(2.5);
    struct Row {
        const char* what;
        Code code;
        std::uint8_t opcode;
    };
    // Three kinds of damage: operands cut off by the end of the code, register numbers of 260 and
    // more, and constant indices past their table. The huge case count asks for over a billion
    // three-byte offsets where just one follows, so it has to be held against the bytes that are
    // left.
    const Row rows[] = {
        {"pushbyte without its byte", Code().op(0x24), 0x24},
        {"u30 cut short", Code().op(0x2C).u8(0x80), 0x2C},
        {"second u30 missing", Code().op(0x4F).u30(x), 0x4F},
        {"s24 cut short", Code().op(0x10).u8(0).u8(0), 0x10},
        {"branch cut short", Code().pushtrue().op(0x11).u8(1), 0x11},
        {"lookupswitch table cut short", Code().pushbyte(0).op(0x1B).s24(0).u30(2).s24(0).s24(0), 0x1B},
        {"lookupswitch with a huge case count", Code().pushbyte(0).op(0x1B).s24(0).u30(0x3FFFFFFF).s24(0), 0x1B},
        {"debug cut short", Code().op(0xEF).u8(1).u30(2).u8(3), 0xEF},
        {"getscopeobject without its byte", Code().op(0x65), 0x65},
        {"getlocal 260", Code().getlocal(260), 0x62},
        {"setlocal 260", Code().pushnull().setlocal(260), 0x63},
        {"kill 300", Code().kill(300), 0x08},
        {"inclocal 260", Code().inclocal(260), 0x92},
        {"declocal 4096", Code().declocal(4096), 0x94},
        {"inclocal_i 260", Code().inclocal_i(260), 0xC2},
        {"declocal_i 260", Code().declocal_i(260), 0xC3},
        {"pushint outside the table", Code().pushint(intConstant + 1), 0x2D},
        {"pushdouble outside the table", Code().pushdouble(doubleConstant + 1), 0x2F},
        {"pushstring outside the table", Code().pushstring(100000), 0x2C},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code;
        // The row comes last and finish() is not called, because bytes after a cut operand would
        // complete it. The marker names the damaged instruction itself, not one before it:
        // pushtrue followed by a cut 0x11 reports 0x11.
        code.findpropstrict(trace).callpropvoid(trace, 0).append(row.code);
        EXPECT_EQ(h.run(code), (Lines{"trace();", unrecognised(row.opcode)}));
    }
}

// Together with the rows for register 260 above, this pins the limit from both sides: 0 to 259 are
// usable.
TEST_F(engine_Decoding, TheLastRegisterIsUsable) {
    Code code;
    code.pushbyte(1).setlocal(259).getlocal(259).returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"var _loc_259:int = 1;", "return _loc_259;"}));
}

// The counterpart to the constants outside the table: a bounds check that is one too strict would
// reject these two. Another constant goes in before each, so the last entry is not also the first
// one added.
TEST_F(engine_Decoding, TheLastConstantOfEachTableIsUsable) {
    h.abc.addInt(1);
    std::uint32_t lastInt = h.abc.addInt(-2);
    h.abc.addDouble(1);
    std::uint32_t lastDouble = h.abc.addDouble(0.25);
    Code code;
    code.pushint(lastInt).pushdouble(lastDouble).add().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"return -2 + 0.25;"}));
}

// The marker is indented like a statement of the innermost block: base indent 1 plus two open
// blocks gives three tabs. The braces then close from the inside out. The 0x02 after the unknown
// opcode is a valid instruction, but decoding has already stopped there.
TEST_F(engine_Decoding, StoppingClosesEveryOpenBlockWithItsBrace) {
    MethodShape shape;
    shape.method.paramTypes = {0, 0};
    Code code;
    code.getlocal1().pushwith().getlocal2().pushwith().findpropstrict(trace).callpropvoid(trace, 0).op(0x00).op(0x02);
    EXPECT_EQ(h.run(code, shape, RunOptions{.baseIndent = 1}), (Lines{
                                                                   "\twith(param1)",
                                                                   "\t{",
                                                                   "\t\twith(param2)",
                                                                   "\t\t{",
                                                                   "\t\t\ttrace();",
                                                                   "\t\t\t" + unrecognised(0x00),
                                                                   "\t\t}",
                                                                   "\t}",
                                                               }));
}

// The same closing of blocks when the code simply runs out: no popscope ends either with, and no
// marker is printed. Base indent 2 puts the call at four tabs.
TEST_F(engine_Decoding, BlocksStillOpenAtTheEndAreClosed) {
    MethodShape shape;
    shape.method.paramTypes = {0, 0};
    Code code;
    code.getlocal1().pushwith().getlocal2().pushwith().findpropstrict(trace).callpropvoid(trace, 0);
    EXPECT_EQ(h.run(code, shape, RunOptions{.baseIndent = 2}), (Lines{
                                                                   "\t\twith(param1)",
                                                                   "\t\t{",
                                                                   "\t\t\twith(param2)",
                                                                   "\t\t\t{",
                                                                   "\t\t\t\ttrace();",
                                                                   "\t\t\t}",
                                                                   "\t\t}",
                                                               }));
}

TEST_F(engine_Decoding, AnEmptyBodyPrintsNothing) { EXPECT_EQ(h.run(Code()), Lines{}); }

// The method is in the method table but has no body. The context is filled beforehand with a
// scope, its item and a line, so any reset or clean-up done on this path would show.
TEST_F(engine_Decoding, AMethodWithoutABodyPrintsNothingAndLeavesTheContextAlone) {
    std::uint32_t bodiless = h.abc.addMethod({});
    // Declared outside the lambda and set through the reference capture, so that the scope found
    // afterwards can be compared by address and not just by its text.
    ExprItem* scope = nullptr;
    RunOptions options;
    options.prepare = [&](PrintContext& context) {
        scope = context.itemPool.make(0, "kept");
        context.scopeList.push_back(scope);
        context.currentLines->appendLine(0, "before");
    };
    EXPECT_EQ(h.decompile(bodiless, options), (Lines{"before"}));
    ASSERT_EQ(h.context().scopeList.size(), 1u);
    EXPECT_EQ(h.context().scopeList[0], scope);
    EXPECT_EQ(h.context().scopeList[0]->text, "kept");
    EXPECT_EQ(h.context().itemPool.size(), 1u);
}

// The code pushes a scope and never pops it, so whatever is left afterwards depends on the
// clean-up alone. A top-level run leaves pool and scope list empty, while a nested run leaves its
// items and the scope "this" in the context.
TEST_F(engine_Decoding, ATopLevelBodyReleasesItsItemsAndScopesANestedOneKeepsThem) {
    Code code;
    code.getlocal0().pushscope().pushbyte(1).pop();
    h.run(code);
    EXPECT_EQ(h.context().itemPool.size(), 0u);
    EXPECT_TRUE(h.context().scopeList.empty());

    h.run(code, {}, RunOptions{.nested = true});
    EXPECT_GT(h.context().itemPool.size(), 0u);
    ASSERT_EQ(h.context().scopeList.size(), 1u);
    EXPECT_EQ(h.context().scopeList[0]->text, "this");
}

// The body names method 99, which has no entry to read parameter types from. Reading register 1
// must neither end the body nor print anything; the value returned is the one pushed last,
// register 0.
TEST_F(engine_Decoding, ABodyOfAMethodWithoutSignatureHasNoParameters) {
    const std::uint32_t method = 99;  // beyond the method table
    h.abc.addBody(bodyFor(method, Code().getlocal1().getlocal0().returnvalue().bytes()));
    EXPECT_EQ(h.decompile(method), (Lines{"return this;"}));
}

// EveryOperandIsSkippedWhole looks at the last line and at markers only; the exact match here
// shows that these three instructions add no line of their own.
TEST_F(engine_Decoding, DebugInstructionsPrintNothing) {
    Code code;
    code.debugfile(h.string("Main.as")).debugline(12).debug(1, h.string("local"), 0, 0);
    EXPECT_EQ(h.run(finish(code)), (Lines{"trace(\"end\");"}));
}

// One constructor argument serves two fields: end for If, ForEach and While, handlerIndex for Try
// and Catch. The other four kinds ignore it. A field that does not receive it keeps its default, 0
// for end and -1 for handlerIndex.
TEST(engine_ControlBlock, TheArgumentGoesWhereTheKindKeepsIt) {
    struct Row {
        BlockKind kind;
        std::uint32_t end;
        std::int32_t handlerIndex;
    };
    const Row rows[] = {
        {BlockKind::If, 40, -1},       {BlockKind::ForEach, 40, -1}, {BlockKind::While, 40, -1},
        {BlockKind::Try, 0, 40},       {BlockKind::Catch, 0, 40},    {BlockKind::Switch, 0, -1},
        {BlockKind::With, 0, -1},      {BlockKind::DoWhile, 0, -1},  {BlockKind::Conditional, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        // 40 differs from both defaults, so an argument stored in the wrong field, or in both, is
        // noticed.
        ControlBlock block(row.kind, 40);
        EXPECT_EQ(block.end, row.end);
        EXPECT_EQ(block.handlerIndex, row.handlerIndex);
        EXPECT_EQ(block.elseEnd, 0u);
        EXPECT_FALSE(block.started);
        EXPECT_EQ(block.iteration, nullptr);
    }
}

}  // namespace
}  // namespace tolvask
