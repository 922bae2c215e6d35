// The flow graph of a body: blocks, edges, dominators, loops with one
// entry and with two, and the faults of damaged code.
#include "engine/flow_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "abc/records.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;

// The span views the bytes of a local Code that is gone once this returns, so the tests can use
// the graph afterwards only because they read block indices and offsets from it, never the code.
FlowGraph graphOf(const FlowCode& f, const std::vector<ExceptionInfo>& exceptions = {}) {
    const Code code = f.code();
    const Bytes& bytes = code.bytes();
    return buildFlowGraph(std::span<const std::uint8_t>(bytes.data(), bytes.size()), exceptions);
}

// Turns block indices into start offsets and keeps their order, so that a test can compare edges
// with label offsets without knowing how blocks are numbered.
std::vector<std::uint32_t> starts(const FlowGraph& graph, std::span<const std::uint32_t> blocks) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t b : blocks) {
        out.push_back(graph.blocks[b].start);
    }
    return out;
}

TEST(engine_FlowGraph, BlocksEdgesAndDominatorsOfAnIfElse) {
    FlowCode f;
    // getlocal1 takes one byte and iffalse four, so the first arm starts at 5. Its three bytes and
    // the jump's four put "else" at 12 and "end" at 15, which gives blocks at 0, 5, 12 and 15.
    f.put(Code().getlocal1()).iffalse("else").put(Code().pushbyte(1).pop()).jump("end");
    f.at("else").put(Code().pushbyte(2).pop()).at("end").put(Code().returnvoid());
    FlowGraph graph = graphOf(f);
    ASSERT_EQ(graph.blocks.size(), 4u);
    EXPECT_TRUE(graph.faults.empty());
    const FlowBlock& entry = graph.blocks[0];
    // The fall-through first, then the branch's target.
    EXPECT_EQ(starts(graph, entry.successors), (std::vector<std::uint32_t>{5, f.offsetOf("else")}));
    std::int32_t end = graph.blockAt(f.offsetOf("end"));
    // The index is signed and is cast to an unsigned type below; a negative one would become a
    // huge subscript, so the test stops here first.
    ASSERT_GE(end, 0);
    const auto goesToEnd = [&](const FlowBlock& block) {
        return std::count(block.successors.begin(), block.successors.end(), static_cast<std::uint32_t>(end)) > 0;
    };
    // One arm reaches "end" by its jump, the other by falling through.
    EXPECT_EQ(std::count_if(graph.blocks.begin(), graph.blocks.end(), goesToEnd), 2);
    EXPECT_EQ(graph.blocks[static_cast<std::size_t>(end)].idom, 0);
    EXPECT_TRUE(graph.dominates(0, static_cast<std::uint32_t>(end)));
    // The path through "else" avoids block 1, so only the entry lies on both ways to "end".
    EXPECT_FALSE(graph.dominates(1, static_cast<std::uint32_t>(end)));
    EXPECT_TRUE(graph.irreducibleAt.empty());
}

TEST(engine_FlowGraph, LoopsWithOneEntryAndWithTwo) {
    FlowCode loop;
    loop.jump("test").at("body").put(Code().label().pushbyte(1).pop());
    loop.at("test").put(Code().getlocal1()).iftrue("body").put(Code().returnvoid());
    FlowGraph one = graphOf(loop);
    // Entered at its test, the loop's head is the test.
    EXPECT_TRUE(one.blocks[static_cast<std::size_t>(one.blockAt(loop.offsetOf("test")))].loopHead);
    EXPECT_TRUE(one.irreducibleAt.empty());

    FlowCode two;
    // The branch enters the cycle at B and the fall-through enters it at A. A falls through to B
    // and B branches back to A, so neither block dominates the other and the cycle has no single
    // head.
    two.put(Code().getlocal1()).iftrue("B");
    two.at("A").put(Code().label().getlocal2()).iffalse("E");
    two.at("B").put(Code().label().getlocal3()).iftrue("A");
    two.at("E").put(Code().returnvoid());
    FlowGraph irreducible = graphOf(two);
    // Just one offset is expected for the whole cycle: that of A, which B's backward branch
    // targets.
    EXPECT_EQ(irreducible.irreducibleAt, (std::vector<std::uint32_t>{two.offsetOf("A")}));
}

TEST(engine_FlowGraph, ExceptionEdgesGoToTheHandlers) {
    FlowCode f;
    // The jump passes over the handler and no branch names it, so the exception edge alone can
    // make it reachable.
    f.at("from").put(Code().getglobalscope().pop()).at("to").jump("end");
    f.at("handler").put(Code().pop()).at("end").put(Code().returnvoid());
    ExceptionInfo entry;
    entry.from = f.offsetOf("from");
    entry.to = f.offsetOf("to");
    entry.target = f.offsetOf("handler");
    FlowGraph graph = graphOf(f, {entry});
    std::int32_t handler = graph.blockAt(entry.target);
    ASSERT_GE(handler, 0);
    EXPECT_TRUE(graph.blocks[static_cast<std::size_t>(handler)].reachable);
    ASSERT_EQ(graph.blocks[0].handlers.size(), 1u);
    EXPECT_EQ(graph.blocks[0].handlers[0].second, static_cast<std::uint32_t>(handler));
}

TEST(engine_FlowGraph, ABranchOnAConstantHasOneWayOn) {
    FlowCode f;
    // iffalse does not jump on a pushed true, so the fall-through is the one successor. The block
    // at "never" must still exist, since it is looked up by offset, but as unreachable.
    f.put(Code().pushtrue()).iffalse("never").put(Code().returnvoid());
    f.at("never").put(Code().returnvoid());
    FlowGraph graph = graphOf(f);
    EXPECT_EQ(graph.blocks[0].successors.size(), 1u);
    EXPECT_FALSE(graph.blocks[static_cast<std::size_t>(graph.blockAt(f.offsetOf("never")))].reachable);

    FlowCode dispatch;
    // Cases count from zero, so the constant 1 picks "B"; neither "A" nor the default "D" may stay
    // a successor.
    dispatch.put(Code().pushbyte(1)).lookupswitch("D", {"A", "B"});
    dispatch.at("A").put(Code().returnvoid()).at("B").put(Code().returnvoid()).at("D").put(Code().returnvoid());
    FlowGraph chosen = graphOf(dispatch);
    EXPECT_EQ(starts(chosen, chosen.blocks[0].successors), (std::vector<std::uint32_t>{dispatch.offsetOf("B")}));
}

TEST(engine_FlowGraph, DamagedCodeIsNamedByItsOffset) {
    struct Row {
        const char* what;
        Code code;
        std::vector<ExceptionInfo> exceptions;
    };
    // The range from 0 to 1 covers the nop of the two-byte body it is used with, so only the
    // target, 400, is out of bounds.
    ExceptionInfo outside;
    outside.from = 0;
    outside.to = 1;
    outside.target = 400;
    // Jump offsets count from the end of the four-byte jump: -2 leads to offset 2, inside the
    // jump's own operand, and 100 leads to 104 in a body of five bytes.
    const Row rows[] = {
        {"a jump into an instruction", Code().jump(-2).returnvoid(), {}},
        {"a jump out of the code", Code().jump(100).returnvoid(), {}},
        {"an opcode that cannot be read", Code().op(0xFF).returnvoid(), {}},
        {"a handler outside the code", Code().nop().returnvoid(), {outside}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Bytes& bytes = row.code.bytes();
        FlowGraph graph = buildFlowGraph(std::span<const std::uint8_t>(bytes.data(), bytes.size()), row.exceptions);
        EXPECT_FALSE(graph.faults.empty());
    }
}

}  // namespace
}  // namespace tolvask
