// The writer of the random bytecode programs: the bytes of its branches, and
// the walk that must find what a player's verifier rejects before a player
// sees it.
#include "support/code_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvask::testing {
namespace {

using Place = CodeWriter::Place;

TEST(RandomAbcCodeWriter, BranchesCountFromTheirEndAndASwitchFromItsStart) {
    CodeWriter w;
    Place back = w.here();
    Place ahead = w.place();
    Place other = w.place();
    w.label().getlocal(1).iftrue(ahead).getlocal(1).lookupswitch(other, {back, ahead}).at(ahead).jump(back);
    w.at(other).returnvoid();
    // 0 label; 1 getlocal_1; 2 iftrue +12 (to 18); 6 getlocal_1; 7 lookupswitch, default +15 (to 22),
    // cases -7 (to 0) and +11 (to 18); 18 jump -22 (to 0); 22 returnvoid.
    Bytes expected = {0x09, 0xD1, 0x11, 0x0C, 0x00, 0x00, 0xD1, 0x1B, 0x0F, 0x00, 0x00, 0x01,
                      0xF9, 0xFF, 0xFF, 0x0B, 0x00, 0x00, 0x10, 0xEA, 0xFF, 0xFF, 0x47};
    EXPECT_EQ(w.bytes(), expected);
    EXPECT_TRUE(w.walk().faults.empty()) << w.walk().faults.front();
}

TEST(RandomAbcCodeWriter, CountsTheDeepestStackAndScopeOfEveryPathHandlersIncluded) {
    // try { trace("a") } catch (e) { trace(e) } as asc writes it: the handler
    // starts with the caught value alone on the stack and an empty scope stack.
    CodeWriter w;
    Place from = w.place(), to = w.place(), handler = w.place(), after = w.place();
    w.getlocal(0).pushscope();
    w.at(from).findpropstrict(1).pushstring(1).callpropvoid(1, 1).at(to).jump(after);
    w.at(handler).getlocal(0).pushscope().newcatch(0).dup().setlocal(5).dup().pushscope().swap().setslot(1);
    w.findpropstrict(1).getscopeobject(1).getslot(1).callpropvoid(1, 1).popscope().kill(5);
    w.at(after).returnvoid();
    w.tryRange(from, to, handler, 0, 2);
    CodeWriter::Walk walk = w.walk();
    ASSERT_TRUE(walk.faults.empty()) << walk.faults.front();
    EXPECT_EQ(walk.maxStack, 3u);
    EXPECT_EQ(walk.maxScope, 2u);
    EXPECT_EQ(walk.localCount, 6u);
    EXPECT_EQ(walk.reachable, walk.instructions);
    BodySpec body = w.body(7, 9, 2);
    EXPECT_EQ(body.maxStack, 3u);
    EXPECT_EQ(body.localCount, 6u);
    EXPECT_EQ(body.initScopeDepth, 9u);
    EXPECT_EQ(body.maxScopeDepth, 11u);
    ASSERT_EQ(body.exceptions.size(), 1u);
    EXPECT_EQ(body.exceptions[0].from, 2u);
    EXPECT_EQ(body.exceptions[0].to, 9u);
    EXPECT_EQ(body.exceptions[0].target, 13u);
}

TEST(RandomAbcCodeWriter, FindsWhatAVerifierRejects) {
    struct Row {
        const char* what;
        std::function<void(CodeWriter&)> write;
        const char* fault;
    };
    const std::vector<Row> rows = {
        {"a join reached with two stack depths",
         [](CodeWriter& w) {
             Place join = w.place();
             w.getlocal(1).iftrue(join).pushInteger(1).at(join).returnvoid();
         },
         "offset 7: reached with stack"},
        {"a branch back to an instruction that is no label",
         [](CodeWriter& w) {
             Place top = w.here();
             w.getlocal(1).iftrue(top).returnvoid();
         },
         "a branch back to offset 0, which is no label"},
        {"more popped than pushed", [](CodeWriter& w) { w.getlocal(1).add().returnvalue(); }, "pops 2 of a stack of 1"},
        {"code that runs off its end", [](CodeWriter& w) { w.getlocal(1).pop(); }, "runs off its end"},
        {"a handler reading a scope before pushing one",
         [](CodeWriter& w) {
             Place from = w.here(), to = w.place(), handler = w.place();
             w.getlocal(0).pushscope().at(to).returnvoid();
             w.at(handler).getscopeobject(0).returnvalue();
             w.tryRange(from, to, handler, 0, 0);
         },
         "reads scope 0 of 0"},
        {"a scope popped off an empty scope stack", [](CodeWriter& w) { w.popscope().returnvoid(); },
         "pops a scope of an empty scope stack"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CodeWriter w;
        row.write(w);
        std::vector<std::string> faults = w.walk().faults;
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(row.fault), std::string::npos) << faults.front();
        EXPECT_THROW(w.body(0, 0, 1), std::logic_error);
    }
}

}  // namespace
}  // namespace tolvask::testing
