// Jumps, branches, lookupswitch, newcatch and the iteration instructions, as
// decoded before control structures are rebuilt: decoding goes on past them
// and never loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/handlers.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

class engine_Flow : public ::testing::Test {
protected:
    // Must stay declared before trace, whose initializer calls it; members are initialized in the
    // order of their declaration.
    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    // Two parameters fill registers 1 and 2, which getlocal1 and getlocal2 read in the tests
    // below.
    MethodShape twoParameters = [] {
        MethodShape shape;
        shape.method.paramTypes = {0, 0};
        return shape;
    }();

    // Prints one line and leaves the stack as it found it: the call takes the found object and the
    // byte, and pushes nothing. That lets tests put it between a pushed value and the instruction
    // that uses it.
    Code traceByte(std::int8_t value) { return Code().findpropstrict(trace).pushbyte(value).callpropvoid(trace, 1); }
};

TEST_F(engine_Flow, AForwardJumpIsFollowed) {
    Code skipped = traceByte(1);
    Code code;
    // The offset counts from the end of the jump, so the size of the skipped code leads exactly to
    // the first byte of the second trace.
    code.jump(static_cast<std::int32_t>(skipped.size())).append(skipped).append(traceByte(2));
    EXPECT_EQ(h.run(code), (Lines{"trace(2);"}));
}

TEST_F(engine_Flow, AForwardJumpToTheEndEndsTheBody) {
    Code skipped = traceByte(1);
    Code code;
    // The target equals the length of the code, one past its last byte. That counts as the end of
    // the body and not as a jump out of it, unlike the offset of 1000 in the next test.
    code.append(traceByte(0)).jump(static_cast<std::int32_t>(skipped.size())).append(skipped);
    EXPECT_EQ(h.run(code), (Lines{"trace(0);"}));
}

TEST_F(engine_Flow, AJumpPastTheEndIsNotFollowed) {
    Code code;
    code.jump(1000).append(traceByte(1));
    EXPECT_EQ(h.run(code), (Lines{"trace(1);"}));
}

TEST_F(engine_Flow, ABackwardJumpNeverMakesDecodingLoop) {
    Code code;
    code.label().append(traceByte(1));
    // The size is taken before the jump is appended; adding the jump's own four bytes makes the
    // target offset 0, the label.
    code.jump(-static_cast<std::int32_t>(code.size() + 4)).append(traceByte(2));
    Code toItself;
    // An offset of -4 leads back to the first byte of the jump itself, the shortest possible loop.
    toItself.append(traceByte(1)).jump(-4).append(traceByte(2));
    for (const Code* body : {&code, &toItself}) {
        Lines lines = h.run(*body);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "trace(1);");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "trace(1);"), 1);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("TODO"), std::string::npos) << line;
        }
    }
}

TEST_F(engine_Flow, ConditionalBranchesTakeTheirOperandsAndDecodingGoesOn) {
    struct Row {
        std::uint8_t opcode;
        int operands;
    };
    std::vector<Row> rows;
    // The gap at 0x10 is the unconditional jump of AVM2, which takes no operand and has tests of
    // its own above.
    for (std::uint8_t op = 0x0C; op <= 0x0F; ++op) rows.push_back({op, 2});
    rows.push_back({0x11, 1});
    rows.push_back({0x12, 1});
    for (std::uint8_t op = 0x13; op <= 0x1A; ++op) rows.push_back({op, 2});
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.opcode));
        Code skipped = traceByte(1);
        Code code;
        // The 7 lies below the operands and is there for returnvalue to take at the end.
        code.pushbyte(7).getlocal1();
        if (row.operands == 2) {
            code.getlocal2();
        }
        // Forward or backward, the branch is not taken for now.
        code.branch(row.opcode, static_cast<std::int32_t>(skipped.size())).append(skipped);
        code.branch(row.opcode, -20);
        code.returnvalue();
        Lines lines = h.run(code, twoParameters);
        EXPECT_EQ(lines.front(), "trace(1);");
        // The trace and the return, and nothing printed for either branch.
        EXPECT_EQ(lines.size(), 2u);
    }
    // The stack below the operands is left as it was.
    Code code;
    // The first branch takes two values and iffalse one. Taking one too many would eat the 7, and
    // taking one too few would return a parameter instead.
    code.pushbyte(7).getlocal1().getlocal2().branch(0x15, 0).getlocal1().iffalse(0).returnvalue();
    EXPECT_EQ(h.run(code, twoParameters), (Lines{"return 7;"}));
}

TEST_F(engine_Flow, LookupswitchTakesItsIndexAndDecodingGoesOnAfterTheTable) {
    Code code;
    // Offsets count from the switch itself, at 3, so they lead to -7, 23, -27 and 43, all outside
    // this body of 18 bytes. Decoding must step over the whole 14-byte instruction to find
    // returnvalue at 17.
    code.pushbyte(7).getlocal1().lookupswitch(-10, {20, -30, 40}).returnvalue();
    EXPECT_EQ(h.run(code, twoParameters), (Lines{"return 7;"}));
}

TEST_F(engine_Flow, NewcatchPushesTheExceptionAndItsScope) {
    MethodShape shape;
    // A handler whose try range lies beyond the code.
    shape.exceptions = {ExceptionSpec{1000, 1001, 1002, h.name("Error"), h.name("problem")}};
    Code code;
    // The scope is on top, so pop removes it and returnvalue shows the exception beneath, under
    // its variable's name.
    code.newcatch(0).pop().returnvalue();
    EXPECT_EQ(h.run(code, shape), (Lines{"return problem;"}));
    Code outside;
    // The shape has one exception entry, so index 5 names none; decoding must still go on to the
    // return, which then has no name to print.
    outside.newcatch(5).pop().returnvalue();
    EXPECT_EQ(h.run(outside, shape), (Lines{"return ;"}));

    BodyBench bench;
    bench.apply(handlers::newCatch, 0x5A, 3);
    ASSERT_EQ(bench.state().exprStack.size(), 2u);
    EXPECT_EQ(bench.top().scopeKind, ExprItem::CatchScope);
    // The scope item carries the operand of newcatch, the index of its exception entry.
    EXPECT_EQ(bench.top().value, 3);
}

TEST(engine_Iteration, Hasnext2NextnameAndNextvalue) {
    BodyBench bench;
    AbcFile& abc = bench.abc();
    BodyState& state = bench.state();
    ExprItem* object = state.make(0, "list");
    state.registers[1] = object;
    // The operands are registers: 1 holds the object and 2 the index. The object must stay the
    // same item, and the index register ends up empty.
    bench.apply(handlers::hasNext2, 0x32, 1, 2);
    EXPECT_EQ(bench.top().text, "<to complete>");
    EXPECT_EQ(bench.top().type, abc.booleanType);
    EXPECT_EQ(state.registers[1], object);
    EXPECT_EQ(state.registers[2], nullptr);

    bench.push("list");
    bench.push("i");
    bench.apply(handlers::nextName, 0x1E);
    // The two pushed items give way to one result; the hasnext2 placeholder below them stays.
    EXPECT_EQ(bench.stackTexts(), (Lines{"<to complete>", "__nextname"}));
    EXPECT_EQ(bench.top().type, abc.objectType);

    // Only an index is pushed here, because the "__nextname" left on the stack serves as the
    // object and is consumed with it.
    bench.push("i");
    bench.apply(handlers::nextValue, 0x23);
    EXPECT_EQ(bench.stackTexts(), (Lines{"<to complete>", "__nextvalue"}));
    EXPECT_EQ(bench.top().type, abc.objectType);
}

}  // namespace
}  // namespace tolvask
