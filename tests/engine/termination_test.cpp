// Decoding follows branches backwards, so code can send it round forever.
// Whatever the code does, a body comes to an end, says so when it had to be
// stopped, closes every block it opened, and leaves the next body alone.
// The last test builds many bodies of nested statements, some of them
// damaged, and checks only that their braces balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// A line of nothing but TABs comes back as an empty string, since there is no first character to
// cut from.
std::string withoutIndent(const std::string& line) {
    std::size_t start = line.find_first_not_of('\t');
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The last line that is not a closing brace.
std::string lastStatement(const Lines& lines) {
    // Walks back from the end, so a run of closing braces at several depths is skipped. Only a
    // bare "}" is passed over; a line with more after the brace counts as a statement. With no
    // such line the result is empty, which isMarker rejects.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (withoutIndent(*line) != "}") {
            return withoutIndent(*line);
        }
    }
    return {};
}

// rfind with position 0 can match only at the start, so this is a prefix test. The indent goes
// first, so a marker counts at any depth, but not one that trails a statement on the same line.
bool isMarker(const std::string& line) {
    return withoutIndent(line).rfind("// TODO: ", 0) == 0;
}

class engine_Termination : public FlowFixture {
protected:
    // One body under test. The text in what labels failures and also steers shapeFor, which
    // searches it for "catch". Most build functions capture the fixture, so a Hostile must not
    // outlive the test that made it.
    struct Hostile {
        const char* what;
        std::function<void(FlowCode&)> build;
    };
    // Bodies whose lookupswitch sends decoding back to where it was: followed
    // faithfully, they never reach their end.
    std::vector<Hostile> endless() {
        // The order matters: two tests below take the loop body as endless()[2], so new entries
        // belong after it.
        return {
            {"a lookupswitch that points back",
             [this](FlowCode& f) {
                 // The default and the only case both name top, so whatever index is on the stack
                 // leads back and the second trace is never reached through the switch.
                 f.at("top").put(traceByte(1)).put(Code().pushbyte(0)).lookupswitch("top", {"top"});
                 f.put(traceByte(2));
             }},
            {"a lookupswitch in an if that points back",
             [this](FlowCode& f) {
                 f.put(Code().getlocal1()).iffalse("end").at("top").put(traceByte(1)).put(Code().pushbyte(0));
                 f.lookupswitch("top", {"top"}).at("end").put(traceByte(2));
             }},
            {"a lookupswitch in a loop body that points back",
             [this](FlowCode& f) {
                 // The usual shape of a while loop, with the test placed after the body and
                 // entered by a jump. The switch in the body goes back to the body's start, so the
                 // test is never reached from there.
                 f.jump("test").at("body").put(Code().label()).put(traceByte(1)).put(Code().pushbyte(0));
                 f.lookupswitch("body", {"body", "body"});
                 f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
             }},
            {"a lookupswitch to itself",
             [](FlowCode& f) { f.at("self").put(Code().pushbyte(0)).lookupswitch("self", {"self"}); }},
        };
    }
    // Bodies whose backward jumps would send decoding round forever if it
    // followed them.
    std::vector<Hostile> backwardJumps() {
        return {
            {"a backward jump at the top level",
             [this](FlowCode& f) { f.at("top").put(traceByte(1)).jump("top").put(traceByte(2)); }},
            {"a jump to itself",
             [this](FlowCode& f) { f.put(traceByte(1)).at("self").jump("self").put(traceByte(2)); }},
            {"a loop body that jumps back to its own start",
             [this](FlowCode& f) {
                 f.jump("test").at("body").put(Code().label()).put(traceByte(1)).jump("body");
                 f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
             }},
            {"an if whose body jumps back before it",
             [this](FlowCode& f) {
                 // The jump is the whole body of the if and lands before the condition, so
                 // following it would open the same if again inside itself.
                 f.at("top").put(traceByte(1)).put(Code().getlocal1()).iffalse("end").jump("top");
                 f.at("end").put(traceByte(2));
             }},
            {"a catch handler that jumps back into its try",
             [this](FlowCode& f) {
                 // The labels from, to and handler are the ones shapeFor looks up, and newcatch(0)
                 // refers to the single exception entry it makes from them. Renaming a label here
                 // means renaming it there.
                 f.at("from").put(traceByte(1)).at("to").jump("end");
                 f.at("handler").put(Code().newcatch(0).pop().pop()).jump("from").at("end").put(traceByte(2));
             }},
        };
    }
    // Gives every body three parameters, and an exception table only to one whose description
    // contains "catch". The offsets come from the labels, so f must already be built when this is
    // called.
    MethodShape shapeFor(const Hostile& body, const FlowCode& f) {
        MethodShape shape = threeParameters;
        if (std::string(body.what).find("catch") != std::string::npos) {
            shape.exceptions = {ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"),
                                              h.name("Error"), h.name("e")}};
        }
        return shape;
    }
};

TEST_F(engine_Termination, ABodyThatNeverEndsIsStoppedWithAMarkerAndItsBlocksClosed) {
    for (const Hostile& body : endless()) {
        SCOPED_TRACE(body.what);
        FlowCode f;
        body.build(f);
        Lines lines = run(f);
        ASSERT_FALSE(lines.empty());
        // Closing braces may follow the marker but no other statement may: once stopped, the body
        // only unwinds.
        EXPECT_TRUE(isMarker(lastStatement(lines))) << listing(lines);
        // Exactly one, so the blocks being closed on the way out must not each add a marker of
        // their own.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isMarker), 1);
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    }
}

TEST_F(engine_Termination, ABackwardJumpNeverMakesDecodingLoop) {
    for (const Hostile& body : backwardJumps()) {
        SCOPED_TRACE(body.what);
        FlowCode f;
        body.build(f);
        Lines lines = run(f, shapeFor(body, f));
        ASSERT_FALSE(lines.empty());
        // Unlike the endless switches, these bodies may also finish without a marker, so none or
        // one is accepted.
        EXPECT_LE(std::count_if(lines.begin(), lines.end(), isMarker), 1) << listing(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (isMarker(lines[i])) {
                EXPECT_EQ(withoutIndent(lines[i]), lastStatement(lines)) << "a marker ends the body" << listing(lines);
            }
        }
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    }
}

TEST_F(engine_Termination, ALoopStoppedInsideItsBodyClosesItsBrace) {
    FlowCode f;
    endless()[2].build(f);
    Lines lines = run(f, RunOptions{.baseIndent = 1});
    // The header, the opening brace, the marker and the closing brace make four lines, the least
    // for which the indexes below mean what the checks say.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\twhile(param1 < param2)");
    EXPECT_EQ(lines[1], "\t{");
    // One TAB comes from baseIndent and one from the loop, so two TABs show that the marker was
    // written before the loop's block was closed.
    EXPECT_EQ(lines[lines.size() - 2].rfind("\t\t// TODO: ", 0), 0u)
        << "the marker stands inside the loop" << listing(lines);
    EXPECT_EQ(lines.back(), "\t}");
}

TEST_F(engine_Termination, TheBodyAfterOneThatNeverEndsIsDecodedWhole) {
    std::vector<Hostile> bodies = endless();
    for (const Hostile& body : backwardJumps()) {
        bodies.push_back(body);
    }
    for (const Hostile& body : bodies) {
        SCOPED_TRACE(body.what);
        FlowCode f;
        body.build(f);
        // Both methods live in the same harness and are decoded one after the other, so anything
        // the stopped body left behind, such as a stop flag or an open indent, would show up in
        // the second result.
        std::uint32_t endlessMethod = h.addMethod(f.code(), shapeFor(body, f));
        std::uint32_t next = h.addMethod(Code().append(traceByte(5)).append(traceByte(6)), threeParameters);
        h.decompile(endlessMethod);
        // The first result is dropped because other tests check it. The second must match exactly,
        // with no marker and no stray indent.
        EXPECT_EQ(h.decompile(next), (Lines{"trace(5);", "trace(6);"}));
    }
}

TEST_F(engine_Termination, AClosureThatNeverEndsLeavesTheBodyAroundItGoingOn) {
    FlowCode f;
    endless()[2].build(f);
    std::uint32_t closure = h.addMethod(f.code(), threeParameters);
    Code code;
    // The function value is popped unused between two traces, so the closure prints as lines of
    // its own and trace(2) shows whether the outer body went on.
    code.append(traceByte(0)).newfunction(closure).pop().append(traceByte(2));
    Lines lines = h.run(code);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "trace(0);");
    EXPECT_EQ(lines[1], "function _func_" + std::to_string(closure) + "()");
    EXPECT_EQ(lines.back(), "trace(2);");
    EXPECT_EQ(lines[lines.size() - 2], "}");
    // The one marker belongs to the closure. A second would mean that stopping the inner body had
    // stopped the outer one too.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isMarker), 1);
    EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
}

// Loop tests that come back into themselves or never print a header: the
// body ends and what was opened is closed.
TEST_F(engine_Termination, LoopTestsThatGoNowhereFinish) {
    // Each body but the last starts with the jump to a test placed after a labelled body, which is
    // how a while loop looks, and then breaks that pattern at the test.
    const std::vector<Hostile> bodies = {
        {"a test branching to itself",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal1().getlocal2()).at("branch").branch(0x15, "branch");
             f.put(traceByte(9));
         }},
        {"a test branching to its own start",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "test").put(traceByte(9));
         }},
        {"a test that jumps to itself",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1)).at("test").jump("test");
             f.put(traceByte(9));
         }},
        {"a test branching forward",
         [this](FlowCode& f) {
             // The branch target is the very next instruction, so both outcomes arrive at the same
             // place and nothing leads back to the body.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "after").at("after").put(traceByte(9));
         }},
        {"a test with no branch at all",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1)).at("test").put(traceByte(9));
         }},
        {"a do-while never closed",
         [this](FlowCode& f) { f.jump("first").at("top").put(Code().label()).at("first").put(traceByte(1)); }},
    };
    for (const Hostile& body : bodies) {
        SCOPED_TRACE(body.what);
        FlowCode f;
        body.build(f);
        Lines lines = run(f);
        // Only balance is asked for; how such a body prints, and whether it carries a marker, is
        // left open.
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    }
}

// A loop's entry jump reads the register the hasnext2 at its target names;
// numbers past the register table, or a hasnext2 cut short by the end of the
// code, must not be read.
TEST_F(engine_Termination, AHasnext2OutsideTheRegistersIsHandledSafely) {
    const std::vector<Hostile> bodies = {
        {"both registers past the table",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().hasnext2(300, 301)).iftrue("body").put(traceByte(9));
         }},
        {"the index register past the table",
         [this](FlowCode& f) {
             // The body fetches a value and stores it as a for each would, but from registers 1
             // and 2, while the test names 259 and 260.
             f.jump("test").at("body").put(Code().label()).put(Code().getlocal1().getlocal2().nextvalue().setlocal(5));
             f.at("test").put(Code().hasnext2(259, 260)).iftrue("body").put(traceByte(9));
         }},
        {"the largest register number there is",
         [this](FlowCode& f) {
             // Adding one to 0xFFFFFFFF in 32 bits wraps to 0, so a range check written as
             // register + 1 would let this number through.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().hasnext2(0xFFFFFFFF, 1)).iftrue("body").put(traceByte(9));
         }},
        {"a hasnext2 that is the last byte of the code",
         [this](FlowCode& f) { f.put(traceByte(0)).jump("test").put(traceByte(1)).at("test").put(Code().op(0x32)); }},
        {"a hasnext2 whose register number runs past the end",
         [this](FlowCode& f) {
             // 0x80 has its top bit set, which in this variable-length encoding says that another
             // byte follows, and the instruction supplies none.
             f.put(traceByte(0)).jump("test").put(traceByte(1)).at("test").put(Code().op(0x32).u8(0x80));
         }},
    };
    for (const Hostile& body : bodies) {
        SCOPED_TRACE(body.what);
        FlowCode f;
        body.build(f);
        Lines lines = run(f);
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    }
}

// Bodies of randomly nested statements, each built the way a compiler lays
// the statement out, with a fixed seed so that a failure can be replayed.
class BodyMaker {
public:
    // Use one maker for each body: entries_ keeps growing, and exceptions() would look up labels
    // of an earlier body in the later one.
    BodyMaker(EngineHarness& h, std::uint32_t seed) : h_(h), random_(seed), trace_(h.name("trace")) {}

    // A body of a few statements, and the exception table it needs.
    FlowCode body() {
        FlowCode f;
        f.put(Code().getlocal0().pushscope());
        statements(f, 0);
        return f;
    }
    // Call this after body(), which fills entries_ and places the labels. The order is kept
    // because each handler's newcatch names its entry by position. An untyped catch passes 0 as
    // its type.
    std::vector<ExceptionSpec> exceptions(const FlowCode& f) const {
        std::vector<ExceptionSpec> out;
        for (const Entry& entry : entries_) {
            out.push_back(ExceptionSpec{f.offsetOf(entry.from), f.offsetOf(entry.to), f.offsetOf(entry.target),
                                        entry.typed ? h_.name("Error") : 0, h_.name("e")});
        }
        return out;
    }

private:
    // Holds label names rather than offsets, because offsets are read only from the finished code.
    struct Entry {
        std::string from, to, target;
        bool typed;
    };

    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm
    // to the library, so a seed repeats a body only with the same standard library.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // Makes a label no other statement shares: with places_ at 7, place("endif") gives "endif7".
    // Statements of one kind nest and repeat within a single FlowCode, so fixed names would
    // collide.
    std::string place(const char* what) { return std::string(what) + std::to_string(places_++); }
    // Draws on the same counter as place(), so the numbers have gaps. The remainder keeps them
    // from 0 to 99, within a signed byte; a count of 123 prints as 23.
    Code traceNext() {
        return Code()
            .findpropstrict(trace_)
            .pushbyte(static_cast<std::int8_t>(places_++ % 100))
            .callpropvoid(trace_, 1);
    }
    // Each form leaves exactly one value on the stack, which the caller's iffalse or iftrue takes.
    Code condition() {
        switch (below(3)) {
            case 0:
                return Code().getlocal1();
            case 1:
                return Code().getlocal1().getlocal2().op(0xAD);
            default:
                return Code().getlocal3().not_();
        }
    }

    void statements(FlowCode& f, int depth) {
        // One to three statements, never none, so no generated block is empty.
        int count = 1 + below(3);
        for (int i = 0; i < count; ++i) {
            statement(f, depth);
        }
    }

    void statement(FlowCode& f, int depth) {
        // Ends the recursion: compound statements occur at depths 0 to 2, and at depth 3 only
        // traces are written.
        if (depth >= 3) {
            f.put(traceNext());
            return;
        }
        // Four registers for each depth, starting at 20, 24 and 28. A for each uses three of them
        // and a catch one, so a nested statement never overwrites a register an outer one still
        // needs.
        const std::uint32_t reg = 20 + 4 * static_cast<std::uint32_t>(depth);
        // Draws 0 to 11; 11 has no case and falls to the default, a plain trace.
        switch (below(12)) {
            case 0: {  // if
                std::string end = place("endif");
                // The branch takes both values itself and skips the body, so no separate condition
                // value is made. One of four neighbouring opcodes is picked.
                f.put(Code().getlocal1().getlocal2()).branch(static_cast<std::uint8_t>(0x0C + below(4)), end);
                statements(f, depth + 1);
                f.at(end);
                break;
            }
            case 1: {  // if and else
                std::string otherwise = place("else"), end = place("endelse");
                f.put(condition()).iffalse(otherwise);
                statements(f, depth + 1);
                // Closes the first arm by jumping over the second; without it the first arm would
                // run on into the else.
                f.jump(end).at(otherwise);
                statements(f, depth + 1);
                f.at(end);
                break;
            }
            case 2: {  // while, perhaps with a break
                std::string body = place("body"), test = place("test"), after = place("after");
                f.jump(test).at(body).put(Code().label());
                statements(f, depth + 1);
                // The break is a jump to after, guarded by a condition that otherwise skips over
                // it. The label after stands directly behind the loop's backward branch.
                if (below(2) == 0) {
                    std::string skip = place("skip");
                    f.put(condition()).iffalse(skip).jump(after).at(skip);
                }
                f.at(test).put(Code().getlocal1().getlocal2()).branch(0x15, body).at(after);
                break;
            }
            case 3: {  // while(true) left by a break
                std::string body = place("body"), test = place("test"), after = place("after"), skip = place("skip");
                f.jump(test).at(body).put(Code().label());
                statements(f, depth + 1);
                // Not optional as in the plain while: the test is an unconditional jump back, so
                // this break is the only way to reach after.
                f.put(condition()).iffalse(skip).jump(after).at(skip);
                f.at(test).jump(body).at(after);
                break;
            }
            case 4: {  // do-while
                std::string top = place("top"), first = place("first");
                // The entry jump passes over the label instruction, while the closing iftrue
                // returns to it. The body therefore runs once before its condition is tested.
                f.jump(first).at(top).put(Code().label()).at(first);
                statements(f, depth + 1);
                f.put(condition()).iftrue(top);
                break;
            }
            case 5: {  // for each, perhaps with a continue
                ForEachLoop loop;
                loop.object = reg;
                loop.index = reg + 1;
                loop.store = Code().setlocal(reg + 2);
                loop.names = below(2) == 0;
                loop.tag = place("loop");
                forEach(f, loop, [&](FlowCode& body) {
                    statements(body, depth + 1);
                    if (below(2) == 0) {
                        std::string skip = place("skip");
                        // The continue jumps to the label made of the tag and ".test", so it
                        // relies on forEach placing a label of that name at the loop's test.
                        body.put(condition()).iffalse(skip).jump(loop.tag + ".test").at(skip);
                    }
                });
                break;
            }
            case 6: {  // switch with one to three cases and a default
                // The bodies come first and the tests after them, and the last body is the
                // default. With two cases, a first parameter of 1 pushes index 0, 2 pushes index
                // 1, and anything else pushes index 2, the default body.
                int cases = 1 + below(3);
                std::string dispatch = place("dispatch"), end = place("endswitch"), lookup = place("lookup");
                std::vector<std::string> bodies;
                for (int c = 0; c <= cases; ++c) {
                    bodies.push_back(place("case"));
                }
                f.jump(dispatch);
                for (const std::string& body : bodies) {
                    f.at(body).put(Code().label());
                    statements(f, depth + 1);
                    f.jump(end);
                }
                f.at(dispatch);
                for (int c = 0; c < cases; ++c) {
                    std::string next = place("next");
                    f.put(Code().pushbyte(static_cast<std::int8_t>(c + 1)).getlocal1()).branch(0x1A, next);
                    f.put(Code().pushshort(static_cast<std::uint32_t>(c))).jump(lookup).at(next);
                }
                f.put(Code().pushshort(static_cast<std::uint32_t>(cases))).jump(lookup);
                // The last body is listed as a case and also named as the default, so the index
                // pushed for "no match" and an index out of range lead to the same place.
                f.at(lookup).lookupswitch(bodies.back(), bodies).at(end);
                break;
            }
            case 7: {  // try and catch
                Entry entry{place("from"), place("to"), place("handler"), below(2) == 0};
                std::string end = place("endtry");
                // The index is taken and the entry added before the nested statements are made,
                // since a try among them adds entries too. Done later, newcatch would name the
                // wrong entry.
                std::uint32_t index = static_cast<std::uint32_t>(entries_.size());
                entries_.push_back(entry);
                f.at(entry.from);
                statements(f, depth + 1);
                // The label to stands before the jump, so the protected range covers the
                // statements but not the jump past the handler.
                f.at(entry.to).jump(end).at(entry.target);
                // The handler starts with the caught value on the stack and the scopes gone, so it
                // pushes this again. It then makes the catch scope, keeps a copy in reg and pushes
                // another as a scope; the swap puts the caught value on top for setslot to store
                // in slot 1.
                f.put(
                    Code().getlocal0().pushscope().newcatch(index).dup().setlocal(reg).dup().pushscope().swap().setslot(
                        1));
                statements(f, depth + 1);
                f.put(Code().popscope().kill(reg)).at(end);
                break;
            }
            case 8: {  // a conditional operator passed to a call
                std::string otherwise = place("else"), end = place("end");
                // The call's receiver waits on the stack beneath the choice. Both arms push one
                // value before they meet at end, so the call finds its single argument either way.
                f.put(Code().findpropstrict(trace_)).put(condition()).iffalse(otherwise);
                f.put(Code().pushbyte(1)).jump(end).at(otherwise).put(Code().pushbyte(2));
                f.at(end).put(Code().callpropvoid(trace_, 1));
                break;
            }
            case 9: {  // with
                f.put(Code().getlocal1().pushwith());
                statements(f, depth + 1);
                f.put(Code().popscope());
                break;
            }
            case 10: {  // an if on a && or || condition
                std::string rhs = place("rhs"), end = place("endif");
                // The copied first operand decides the branch. If it is taken, the original stays
                // as the result; if not, it is popped and replaced by the second condition. Either
                // way iffalse at rhs finds one value.
                f.put(Code().getlocal1().dup()).branch(below(2) == 0 ? 0x11 : 0x12, rhs);
                f.put(Code().pop()).put(condition()).at(rhs).iffalse(end);
                statements(f, depth + 1);
                f.at(end);
                break;
            }
            default:
                f.put(traceNext());
                break;
        }
    }

    EngineHarness& h_;
    std::mt19937 random_;
    std::uint32_t trace_;
    int places_ = 0;
    std::vector<Entry> entries_;
};

TEST_F(engine_Termination, BracesBalanceInEveryBody) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BodyMaker maker(h, seed);
        FlowCode f = maker.body();
        MethodShape shape = threeParameters;
        // Must follow body(), which records the entries and places the labels they name.
        shape.exceptions = maker.exceptions(f);
        Code code = f.code();
        Lines lines = h.run(code, shape);
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
        // An intact body must be decoded to its end, so a marker here is a failure even when the
        // braces balance.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isMarker), 0) << listing(lines);

        // The same body with a few bytes overwritten: branches that go
        // astray, operands that name nothing, opcodes the engine lacks.
        std::mt19937 damage(seed);
        // One generator serves all three variants, so they differ from each other, and being
        // separate from the maker's it does not depend on how many draws the body took.
        for (int variant = 0; variant < 3; ++variant) {
            // Starts from the intact bytes each time, so damage does not pile up. Two hits may
            // fall on the same byte, so at most three change. The length stays the same, which
            // lets the exception table be reused.
            Bytes bytes = code.bytes();
            for (int hit = 0; hit < 3; ++hit) {
                std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(damage);
                bytes[at] = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(damage));
            }
            Code damaged;
            for (std::uint8_t byte : bytes) {
                damaged.u8(byte);
            }
            SCOPED_TRACE("damaged variant " + std::to_string(variant));
            Lines damagedLines = h.run(damaged, shape);
            EXPECT_TRUE(bracesBalance(damagedLines)) << listing(damagedLines);
        }
    }
}

// One block per branch, thousands deep: decoding stops at a bounded depth
// with a marker, and the braces still pair up; no line carries thousands of
// TABs.
TEST_F(engine_Termination, BlocksNestedTooDeepStopTheBody) {
    // Nothing between the branches: they are conditions of a few ifs, not
    // one block each, and print as such.
    FlowCode chained;
    for (int i = 0; i < 2000; ++i) {
        chained.put(Code().getlocal1()).iftrue("end");
    }
    chained.put(traceByte(1)).at("end").put(Code().returnvoid());
    Lines joined = run(chained);
    EXPECT_TRUE(bracesBalance(joined));
    // The statement behind the 2000 branches must be printed once, and the TAB before it shows
    // that it stands inside a block.
    EXPECT_EQ(std::count_if(joined.begin(), joined.end(),
                            [](const std::string& line) { return line.ends_with("\ttrace(1);"); }),
              1)
        << listing(joined);

    // A statement after each branch (a value made and dropped) keeps every
    // branch an if of its own.
    FlowCode f;
    for (int i = 0; i < 2000; ++i) {
        f.put(Code().getlocal1()).iftrue("end").put(Code().pushbyte(0).pop());
    }
    f.put(traceByte(1)).at("end").put(Code().returnvoid());
    Lines lines = run(f);
    EXPECT_TRUE(bracesBalance(lines));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isMarker), 1);
    std::size_t deepest = 0;
    for (const std::string& line : lines) {
        // The position of the first character that is not a TAB is also the number of TABs, the
        // line's depth.
        deepest = std::max(deepest, line.find_first_not_of('\t'));
    }
    EXPECT_LE(deepest, 300u);
    // The innermost trace lies behind all 2000 branches, so finding it at the deepest indent would
    // mean that decoding had not stopped at its limit.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(deepest, '\t') + "trace(1);"), 0);
}

}  // namespace
}  // namespace tolvask
