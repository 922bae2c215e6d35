// How far the texts of one body may grow: items are cut at the text bound,
// and a body whose texts grow past the body bound stops.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/expr_item.h"
#include "engine_harness.h"
#include "structure/text_bound.h"

namespace {

// The largest single allocation made while tracking is on: a body must not
// build a text far beyond the bound before cutting it.
std::atomic<bool> trackingAllocations{false};
std::atomic<std::size_t> largestAllocation{0};

}  // namespace

void* operator new(std::size_t size) {
    if (trackingAllocations.load(std::memory_order_relaxed)) {
        std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
        while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The library's temporary buffers (std::stable_sort) take memory through the
// nothrow form and give it back through the sized delete below: both must use
// malloc and free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The compiler cannot tell that these free what the operator new above took
// from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

const std::string kStopped = "// TODO: decoding stopped";

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

TEST(engine_ItemPool, ItemsAreCutAtTheTextBoundAndCounted) {
    ItemPool pool;
    ExprItem* small = pool.make(3, "abc");
    ExprItem* large = pool.make(0, std::string(kMaxTextLength + 10, 'x'));
    EXPECT_EQ(small->text, "abc");
    EXPECT_EQ(small->type, 3u);
    EXPECT_EQ(large->text.size(), kMaxTextLength);
    EXPECT_TRUE(large->text.ends_with(kTextCutMarker));
    EXPECT_EQ(pool.textBytes(), 3 + kMaxTextLength);
    EXPECT_EQ(pool.size(), 2u);
    pool.release();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(pool.textBytes(), 0u);
}

TEST(engine_ItemPool, AClonedItemKeepsAllButTheEffect) {
    ItemPool pool;
    ExprItem* source = pool.make(7, "f()");
    source->scopeKind = ExprItem::CatchScope;
    source->value = 4;
    source->isConstant = true;
    source->isJunk = true;
    source->hasEffect = true;
    ExprItem* copy = pool.clone(*source);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->scopeKind, ExprItem::CatchScope);
    EXPECT_EQ(copy->value, 4);
    EXPECT_EQ(copy->type, 7u);
    EXPECT_TRUE(copy->isConstant);
    EXPECT_TRUE(copy->isJunk);
    EXPECT_FALSE(copy->hasEffect);
    EXPECT_EQ(copy->text, "f()");
    EXPECT_EQ(pool.textBytes(), 6u);
}

class engine_TextBound : public ::testing::Test {
protected:
    EngineHarness h;
    std::uint32_t f = h.name("f");
    // A string whose literal, quotes included, is exactly as long as the bound.
    std::uint32_t longest = h.string(std::string(kMaxTextLength - 2, 'a'));
    MethodShape oneParameter = [] {
        MethodShape shape;
        shape.method.paramTypes = {0};
        return shape;
    }();

    static std::size_t lineBytes(const Lines& lines) {
        std::size_t total = 0;
        for (const std::string& line : lines) {
            total += line.size();
        }
        return total;
    }
};

TEST_F(engine_TextBound, ALiteralAtTheBoundIsKeptWhole) {
    Code code;
    code.pushstring(longest).returnvalue();
    Lines lines = h.run(code);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "return \"" + std::string(kMaxTextLength - 2, 'a') + "\";");
}

TEST_F(engine_TextBound, ALongerLiteralIsCutAndMarked) {
    Code code;
    code.pushstring(h.string(std::string(2 * kMaxTextLength, 'b'))).returnvalue();
    Lines lines = h.run(code);
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected =
        "\"" + std::string(kMaxTextLength - 1 - std::strlen(kTextCutMarker), 'b') + kTextCutMarker;
    EXPECT_EQ(lines[0], "return " + expected + ";");
}

TEST_F(engine_TextBound, AnExpressionOfTwoLongOperandsIsCut) {
    Code code;
    code.pushstring(longest).dup().add().setlocal1().getlocal1().returnvalue();
    Lines lines = h.run(code);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(startsWith(lines[0], "var _loc_1:String = \"aaa"));
    EXPECT_EQ(lines[0].size(), std::strlen("var _loc_1:String = ;") + kMaxTextLength);
    EXPECT_TRUE(lines[0].ends_with(std::string(kTextCutMarker) + ";"));
    EXPECT_EQ(lines[1], "return _loc_1;");
}

TEST_F(engine_TextBound, ABodyWhoseExpressionsGrowPastTheBodyBoundStops) {
    Code code;
    code.getlocal1().pushwith().pushstring(longest);
    const std::size_t sums = kMaxBodyTextBytes / kMaxTextLength + 8;
    for (std::size_t i = 0; i < sums; ++i) {
        code.dup().add();
    }
    code.getlocal0().callpropvoid(f, 0);
    Lines lines = h.run(code, oneParameter);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "with(param1)");
    EXPECT_EQ(lines[1], "{");
    EXPECT_TRUE(startsWith(lines[2], "\t" + kStopped)) << lines[2];
    EXPECT_EQ(lines[3], "}");
    EXPECT_EQ(h.context().itemPool.size(), 0u);
}

TEST_F(engine_TextBound, AClosureThatGrowsPastTheBodyBoundStopsTheBodyAroundItToo) {
    Code grow;
    grow.pushstring(longest);
    for (std::size_t i = 0; i < kMaxBodyTextBytes / kMaxTextLength + 8; ++i) {
        grow.dup().add();
    }
    std::uint32_t closure = h.addMethod(grow);
    Code code;
    code.getlocal1().pushwith().newfunction(closure).pop().getlocal0().callpropvoid(f, 0);
    Lines lines = h.run(code, oneParameter);
    ASSERT_EQ(lines.size(), 8u);
    const std::string function = "function _func_" + std::to_string(closure) + "()";
    EXPECT_EQ(lines[0], "with(param1)");
    EXPECT_EQ(lines[1], "{");
    EXPECT_EQ(lines[2], "\t" + function);
    EXPECT_EQ(lines[3], "\t{");
    EXPECT_TRUE(startsWith(lines[4], "\t\t" + kStopped)) << lines[4];
    EXPECT_EQ(lines[5], "\t}");
    EXPECT_TRUE(startsWith(lines[6], "\t" + kStopped)) << lines[6];
    EXPECT_EQ(lines[7], "}");
}

// Printed statements are made of expression texts too; a body that prints
// the same long text over and over must stop like one that builds it.
TEST_F(engine_TextBound, ABodyWhosePrintedLinesGrowPastTheBodyBoundStops) {
    const std::size_t calls = kMaxBodyTextBytes / (2 * kMaxTextLength) + 8;
    Code code;
    code.pushstring(longest);
    for (std::size_t i = 0; i < 2 * calls; ++i) {
        code.dup();
    }
    for (std::size_t i = 0; i < calls; ++i) {
        code.callpropvoid(f, 1);  // "aaa...".f("aaa...");
    }
    Lines lines = h.run(code);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(startsWith(lines.back(), kStopped)) << lines.size() << " lines";
    EXPECT_LE(lineBytes(lines), kMaxBodyTextBytes + 4 * kMaxTextLength);
}

// Every item costs memory whatever its text: a long body of one-byte
// instructions that each make an item must stop as well.
TEST_F(engine_TextBound, ABodyOfManySmallItemsStops) {
    const std::size_t items = kMaxBodyTextBytes / sizeof(ExprItem) + 1000;
    Code code;
    for (std::size_t i = 0; i < items; ++i) {
        code.pushnull();
    }
    code.getlocal0().callpropvoid(f, 0);
    Lines lines = h.run(code);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(startsWith(lines.back(), kStopped)) << lines.back();
}

// Joining many long arguments must stop at the bound instead of building the
// whole text first: a small body could otherwise ask for gigabytes.
TEST_F(engine_TextBound, JoiningManyLongArgumentsNeverBuildsATextFarPastTheBound) {
    const std::uint32_t count = 64;
    struct Row {
        const char* what;
        Code join;
    };
    const Row rows[] = {
        {"callproperty", Code().callproperty(f, count).pop()},
        {"callpropvoid", Code().callpropvoid(f, count - 1)},
        {"construct", Code().construct(count - 1).pop()},
        {"newarray", Code().newarray(count).pop()},
        {"newobject", Code().newobject(count / 2).pop()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code;
        code.pushstring(longest);
        for (std::uint32_t i = 1; i < count; ++i) {
            code.dup();
        }
        std::uint32_t method = h.addMethod(code.append(row.join));
        largestAllocation = 0;
        trackingAllocations = true;
        h.decompile(method);
        trackingAllocations = false;
        EXPECT_LT(largestAllocation.load(), 8 * kMaxTextLength);
    }
}

}  // namespace
}  // namespace tolvask
