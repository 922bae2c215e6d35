// E4X filters: the loop asc.jar writes for `list.(cond)` reads back as that
// one expression, wherever its value goes; a loop that differs prints as the
// loop it is, nothing of it lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "abc/constant_pool.h"
#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;
using Part = std::function<void(FlowCode&)>;

// Raw opcode bytes, passed on as they are. The first two are the bytes that Code::iffalse and
// Code::iftrue write.
constexpr std::uint8_t kIfFalse = 0x12;
constexpr std::uint8_t kIfTrue = 0x11;
// Unlike the other two, this branch takes two operands off the stack, so a condition used with it
// must leave both sides of the comparison there.
constexpr std::uint8_t kIfNlt = 0x0C;

// The registers of one filter loop: asc.jar takes the result, the index, the
// list, the item and the item's scope copy after the locals.
struct FilterRegisters {
    // The defaults start at 4 because register 0 holds this and registers 1 to 3 hold the three
    // parameters.
    std::uint32_t result = 4;
    std::uint32_t index = 5;
    std::uint32_t list = 6;
    std::uint32_t item = 7;
    std::uint32_t scope = 8;
};

// How the loop is laid out apart from its registers.
struct FilterShape {
    std::uint8_t branch = kIfFalse;  // the branch that skips the item's store
    bool debugLines = false;          // --debug: debugline in the condition
    int newList = 0;                  // 0: findpropstrict, getproperty, construct; 1: getlex; 2: constructprop
    bool indexStoredFirst = true;     // pushbyte 0; setlocal index before the list is read
    bool storeSkipsPopscope = false;  // damage: the branch goes to the test instead
    bool resultRead = true;           // damage: the result is not read after the loop
};

class engine_E4xFilter : public FlowFixture {
protected:
    std::uint32_t book = h.name("book");
    // @id as asc.jar names it: a MultinameA over the open namespaces.
    std::uint32_t id = h.abc.addMultiname(h.string("id"), h.abc.addNsSet({h.abc.packageNamespace("")}),
                                          MultinameKind::MultinameA);
    std::uint32_t price = h.name("price");
    std::uint32_t length = h.name("length");
    std::uint32_t two = h.string("2");
    std::uint32_t empty = h.string("");

    // Each form leaves one new XMLList on the stack, ready for the setlocal that follows. Any kind
    // other than 1 or 2 takes the default form. findpropstrict pushes the object that getproperty
    // or constructprop then consumes, while getlex does both steps in one.
    Code newList(int kind) {
        std::uint32_t type = h.xmlListType;
        switch (kind) {
        case 1: return Code().getlex(type).pushstring(empty).construct(1);
        case 2: return Code().findpropstrict(type).pushstring(empty).constructprop(type, 1);
        default: return Code().findpropstrict(type).getproperty(type).pushstring(empty).construct(1);
        }
    }

    // `list.(condition)` as asc.jar lays it out; `condition` leaves what the
    // shape's branch tests.
    void filter(FlowCode& f, const std::string& tag, const Code& list, const Part& condition,
                const FilterShape& shape = {}, const FilterRegisters& r = {}) {
        // hasnext2 takes index 0 as the start of the iteration, so the register must be set before
        // the jump to the test. The two places for this store are alternatives, and exactly one of
        // them is used.
        if (shape.indexStoredFirst) {
            f.put(Code().pushbyte(0).setlocal(r.index));
        }
        f.put(list).put(Code().checkfilter().coerce_a().setlocal(r.list));
        if (!shape.indexStoredFirst) {
            f.put(Code().pushbyte(0).setlocal(r.index));
        }
        f.put(newList(shape.newList)).put(Code().setlocal(r.result));
        // The test comes first, so an empty list skips the body and yields the new, unfilled
        // result. The body is then reached by the backward branch from the test, which is why it
        // opens with a label.
        f.jump(tag + ".test").at(tag + ".body");
        f.put(Code().label().getlocal(r.list).getlocal(r.index).nextvalue().setlocal(r.item));
        // One copy of the item goes to the scope register and the other onto the scope stack, so
        // that names in the condition are looked up on the item first.
        f.put(Code().getlocal(r.item).dup().setlocal(r.scope).pushwith());
        // Two debuglines with different numbers, here and ahead of the test, split the loop over
        // source lines. The row that sets this flag still expects the plain filter.
        if (shape.debugLines) {
            f.put(Code().debugline(7));
        }
        condition(f);
        // The condition must leave just what this branch consumes: one value for iffalse or
        // iftrue, two for ifnlt. With storeSkipsPopscope, a rejected item reaches the test with
        // its with scope still pushed, while an accepted one has popped it.
        f.branch(shape.branch, tag + (shape.storeSkipsPopscope ? ".test" : ".skip"));
        // Stores result[index] = item. The index on the stack serves as the property name, hence
        // the runtime multiname.
        f.put(Code().getlocal(r.result).getlocal(r.index).getlocal(r.item).setproperty(h.runtimeName()));
        // Accepted items fall through to here and rejected ones jump here, so a single popscope
        // balances the pushwith on both paths.
        f.at(tag + ".skip").put(Code().popscope().kill(r.scope).kill(r.item));
        if (shape.debugLines) {
            f.put(Code().debugline(8));
        }
        // hasnext2 advances the index register and pushes whether an item was found, so true leads
        // back to the body.
        f.at(tag + ".test").put(Code().hasnext2(r.list, r.index)).iftrue(tag + ".body");
        f.put(Code().kill(r.list).kill(r.index));
        // Both arms push exactly one value, so the code a test puts after the loop finds its
        // operand either way.
        f.put(shape.resultRead ? Code().getlocal(r.result).kill(r.result) : Code().getlocal(r.list));
    }

    // param1.book
    Code bookOfParameter() { return Code().getlocal1().getproperty(book); }
    // @id == "2"
    Part idIsTwo() {
        // The lookup goes through the scope stack, with no object named, so inside the loop it
        // starts at the item. That is why the expected text has a bare @id.
        return [this](FlowCode& f) { f.put(Code().findpropstrict(id).getproperty(id).pushstring(two).op(0xAB)); };
    }
    // price < param2, the comparison left on the stack or to the branch
    Part priceBelowSecond(bool compared) {
        // The flag is captured by value because the returned function runs after this call has
        // ended. With true, one Boolean is left, which suits iffalse or a dup for &&; with false,
        // both operands stay for a comparison branch.
        return [this, compared](FlowCode& f) {
            f.put(Code().findpropstrict(price).getproperty(price).getlocal2());
            if (compared) {
                f.put(Code().op(0xAD));  // lessthan
            }
        };
    }
};

TEST_F(engine_E4xFilter, TheLoopReadsAsTheFilterWhereverItsValueGoes) {
    struct Row {
        const char* what;
        Part build;
        Lines expected;
    };
    // A separate block of five registers for the second loop in a statement. The variables that
    // the rows declare use register 14, just past it.
    const FilterRegisters second{.result = 9, .index = 10, .list = 11, .item = 12, .scope = 13};
    const Row rows[] = {
        {"returned",
         [&](FlowCode& f) {
             filter(f, "a", bookOfParameter(), idIsTwo());
             f.put(Code().returnvalue());
         },
         {"return param1.book.(@id == \"2\");"}},
        {"an argument, read on without parentheses",
         [&](FlowCode& f) {
             // The callee lookup is pushed before the loop and stays on the stack all through it,
             // so the filter has to be folded while an operand is still waiting below.
             f.put(Code().findpropstrict(trace));
             filter(f, "a", bookOfParameter(), idIsTwo());
             f.put(Code().callproperty(length, 0).callpropvoid(trace, 1));
         },
         {"trace(param1.book.(@id == \"2\").length());"}},
        {"stored in a variable",
         [&](FlowCode& f) {
             filter(f, "a", bookOfParameter(), idIsTwo());
             // The coerce to XMLList gives the variable its declared type, and the trace after it
             // shows that the next statement is still printed on its own.
             f.put(Code().coerce(h.xmlListType).setlocal(14)).put(traceByte(1));
         },
         {"var _loc_14:XMLList = param1.book.(@id == \"2\");", "trace(1);"}},
        {"two in one statement",
         [&](FlowCode& f) {
             f.put(Code().findpropstrict(trace));
             filter(f, "a", bookOfParameter(), idIsTwo());
             // The first filter's value is still on the stack while this loop runs, so both have
             // to survive as separate arguments, in order.
             filter(f, "b", bookOfParameter(), priceBelowSecond(true), {}, second);
             f.put(Code().callpropvoid(trace, 2));
         },
         {"trace(param1.book.(@id == \"2\"), param1.book.(price < param2));"}},
        {"the right side of &&",
         [&](FlowCode& f) {
             // The short-circuit form: a false param3 jumps to the end with its copy as the
             // result, while a true one is popped and replaced by the filter's length. Both paths
             // reach the end with one value, though a whole loop lies on one of them.
             f.put(Code().getlocal3().dup());
             f.iffalse("end").put(Code().pop());
             filter(f, "a", bookOfParameter(), idIsTwo());
             f.put(Code().callproperty(length, 0));
             f.at("end").put(Code().coerce_a().setlocal(14));
         },
         {"var _loc_14:* = param3 && param1.book.(@id == \"2\").length();"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        row.build(f);
        EXPECT_EQ(run(f), row.expected);
    }
}

TEST_F(engine_E4xFilter, ConditionsAsTheCompilerTestsThem) {
    struct Row {
        const char* what;
        Part condition;
        FilterShape shape;
        std::string filter;
    };
    // The inner loop runs inside the outer condition, while the outer registers 4 to 8 are still
    // in use, so it needs its own.
    const FilterRegisters inner{.result = 9, .index = 10, .list = 11, .item = 12, .scope = 13};
    // The branch skips the store, so the printed condition is the opposite of what the branch
    // tests. ifnlt skips when price is not below param2, giving price < param2; iftrue skips when
    // param3 is true, giving !param3.
    const Row rows[] = {
        {"a value tested by iffalse", idIsTwo(), {}, "param1.book.(@id == \"2\")"},
        {"with debug lines", idIsTwo(), {.debugLines = true}, "param1.book.(@id == \"2\")"},
        {"a comparison branch", priceBelowSecond(false), {.branch = kIfNlt}, "param1.book.(price < param2)"},
        {"a value tested by iftrue", [](FlowCode& f) { f.put(Code().getlocal3()); }, {.branch = kIfTrue},
         "param1.book.(!param3)"},
        {"&&",
         [&](FlowCode& f) {
             idIsTwo()(f);
             // A false left side jumps with its copy still on the stack, and a true one is popped
             // before the right side is read. One value is left at the join for the loop's own
             // iffalse.
             f.put(Code().dup()).iffalse("and").put(Code().pop());
             priceBelowSecond(true)(f);
             f.at("and");
         },
         {},
         "param1.book.(@id == \"2\" && price < param2)"},
        {"a filter inside",
         [&](FlowCode& f) {
             // The inner list is book looked up by name, not on param1, so it is found through the
             // outer item's scope and prints without an object in front.
             filter(f, "inner", Code().findpropstrict(book).getproperty(book), idIsTwo(), {}, inner);
             f.put(Code().callproperty(length, 0).pushbyte(0).op(0xAF));  // greaterthan
         },
         {},
         "param1.book.(book.(@id == \"2\").length() > 0)"},
        {"a new list by getlex", idIsTwo(), {.newList = 1}, "param1.book.(@id == \"2\")"},
        {"a new list by constructprop", idIsTwo(), {.newList = 2}, "param1.book.(@id == \"2\")"},
        {"the index stored after the list", idIsTwo(), {.indexStoredFirst = false}, "param1.book.(@id == \"2\")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        filter(f, "a", bookOfParameter(), row.condition, row.shape);
        f.put(Code().returnvalue());
        EXPECT_EQ(run(f), Lines{"return " + row.filter + ";"});
    }
}

TEST_F(engine_E4xFilter, AFilterOfAFilter) {
    const FilterRegisters outer{.result = 9, .index = 10, .list = 11, .item = 12, .scope = 13};
    // The inner filter's value is the outer one's list.
    FlowCode chained;
    // filter() takes its list as plain Code, which cannot hold the labels of another loop, so the
    // outer loop is written out here. Its index is stored before the list is read, and the list is
    // the whole inner loop.
    chained.put(Code().pushbyte(0).setlocal(outer.index));
    filter(chained, "inner", bookOfParameter(), idIsTwo());
    // Consumes the one value the inner loop left on the stack.
    chained.put(Code().checkfilter().coerce_a().setlocal(outer.list));
    chained.put(newList(0)).put(Code().setlocal(outer.result));
    chained.jump("o.test").at("o.body");
    chained.put(Code().label().getlocal(outer.list).getlocal(outer.index).nextvalue().setlocal(outer.item));
    chained.put(Code().getlocal(outer.item).dup().setlocal(outer.scope).pushwith());
    priceBelowSecond(true)(chained);
    chained.iffalse("o.skip");
    chained.put(Code().getlocal(outer.result).getlocal(outer.index).getlocal(outer.item).setproperty(h.runtimeName()));
    chained.at("o.skip").put(Code().popscope().kill(outer.scope).kill(outer.item));
    chained.at("o.test").put(Code().hasnext2(outer.list, outer.index)).iftrue("o.body");
    chained.put(Code().kill(outer.list).kill(outer.index).getlocal(outer.result).kill(outer.result).returnvalue());
    EXPECT_EQ(run(chained), Lines{"return param1.book.(@id == \"2\").(price < param2);"});
}

// A loop that is not the compiler's filter in every part is printed as
// before: its with block, the condition and the stores all show.
TEST_F(engine_E4xFilter, ALoopThatDiffersPrintsAsTheLoop) {
    struct Row {
        const char* what;
        FilterShape shape;
        bool tryInside = false;
    };
    const Row rows[] = {
        {"the store's branch goes past the popscope", {.storeSkipsPopscope = true}},
        {"the result is not read after the loop", {.resultRead = false}},
        {"a try range inside the loop", {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        filter(f, "a", bookOfParameter(), idIsTwo(), row.shape);
        f.put(Code().returnvalue());
        // A copy, so that the exception entry of one row does not reach the shared shape or the
        // other rows.
        MethodShape shape = threeParameters;
        if (row.tryInside) {
            shape.exceptions = {
                ExceptionSpec{.from = f.offsetOf("a.body"), .to = f.offsetOf("a.skip"), .target = f.offsetOf("a.skip")}};
        }
        const Lines lines = run(f, shape);
        // Searches for a piece of text in any line, so the rows do not depend on the exact layout
        // of the printed loop.
        auto has = [&lines](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(),
                               [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        EXPECT_TRUE(has("with(")) << listing(lines);
        EXPECT_TRUE(has("@id == \"2\"")) << listing(lines);
        // The text ".(" would mean that the loop had been folded into a filter in spite of the
        // difference.
        EXPECT_FALSE(has(".(")) << listing(lines);
    }
}

TEST_F(engine_E4xFilter, ACheckfilterAloneLeavesItsValue) {
    EXPECT_EQ(h.run(Code().getlocal1().checkfilter().returnvalue(), threeParameters),
              Lines{"return param1;"});
}

// Cut anywhere, the loop is no filter and the body still comes to an end.
TEST_F(engine_E4xFilter, EveryCutOfTheLoopEnds) {
    FlowCode f;
    filter(f, "a", bookOfParameter(), idIsTwo());
    f.put(Code().returnvalue());
    const Code whole = f.code();
    // Sizes run from one byte to one short of the whole, so cuts also fall inside operands and
    // leave branches whose targets lie beyond the end.
    for (std::uint32_t size = 1; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Code cut;
        for (std::uint32_t i = 0; i < size; ++i) {
            cut.u8(whole.bytes()[i]);
        }
        // A new harness for each cut keeps the earlier methods from piling up in one block. Just
        // the balance of the braces is checked, since a cut body has no single expected text.
        EngineHarness fresh;
        const Lines lines = fresh.run(cut, parameters(3));
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    }
}

}  // namespace
}  // namespace tolvask
