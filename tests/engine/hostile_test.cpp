// Hostile classes cost far more than their size unless the work and the text
// of a class are bounded by its code. Each one, printed whole, must stop with
// the marker that says why, keep its braces paired and stay within its text
// bound; the work bounds are checked on bodies of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "emitter/class_printer.h"
#include "engine_harness.h"
#include "flow_code.h"
#include "hostile_classes.h"
#include "support/parse_bytes.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

const std::string kClosuresTooDeep = "// TODO: decoding stopped: closures nested too deep";
const std::string kClassWork = "// TODO: decoding stopped: the class took too much work";
const std::string kNoEnd = "// TODO: decoding stopped: this body does not come to an end";

std::size_t countContaining(const Lines& lines, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

std::size_t textBytes(const LineList& lines) {
    std::size_t bytes = 0;
    for (const OutputLine& line : lines.lines()) {
        bytes += writtenSize(line);
    }
    return bytes;
}

TEST(engine_Hostile, EveryHostileClassStopsWithItsMarkerAndStaysWithinItsTextBound) {
    for (const HostileClass& hostile : hostileClasses()) {
        SCOPED_TRACE(hostile.name + ": " + hostile.what);
        std::unique_ptr<SwfDocument> document = parseBytes(hostileSwf(hostile));
        ASSERT_EQ(document->swfFile->abcFiles.size(), 1u);
        AbcFile& abc = *document->swfFile->abcFiles.front();
        TraitClassInfo* trait = nullptr;
        for (ScriptInfo& script : abc.scripts) {
            for (auto& candidate : script.traits) {
                if (candidate->baseKind() == TraitKind::Class) {
                    trait = static_cast<TraitClassInfo*>(candidate.get());
                }
            }
        }
        ASSERT_NE(trait, nullptr);
        std::size_t code = 0;
        for (const MethodBodyInfo& body : abc.methodBodies) {
            code += body.code.size();
        }
        ClassPrinter printer(*document);
        const LineList& printed = printer.printClass(*trait);
        Lines lines = lineTexts(printed);
        EXPECT_GE(countContaining(lines, hostile.marker), 1u);
        EXPECT_TRUE(bracesBalance(lines));
        // The class stops between members once past its bound; the last
        // member may add one body's text.
        EXPECT_LE(textBytes(printed), classTextBound(code) + bodyTextBound(code));
        // Once the allowance is spent, each later member prints its marker only.
        const std::size_t members = abc.instances.at(trait->classi).trait.size();
        EXPECT_LE(printer.context().work.spent(), printer.context().work.allowance() + kWorkPerBody + 2 * members);
    }
}

// Bounded closures, nested inside each other: method i makes a closure of
// method i + 1.
class engine_HostileClosures : public FlowFixture {
protected:
    std::vector<std::uint32_t> chain(int length, const Code& last) {
        std::vector<std::uint32_t> methods;
        std::uint32_t next = h.addMethod(last);
        methods.push_back(next);
        for (int i = 1; i < length; ++i) {
            next = h.addMethod(Code().newfunction(next).pop().returnvoid());
            methods.push_back(next);
        }
        std::reverse(methods.begin(), methods.end());
        return methods;
    }
};

TEST_F(engine_HostileClosures, AChainOfClosuresStopsAtAFixedDepthWithItsBracesPaired) {
    std::vector<std::uint32_t> methods = chain(100, Code().returnvoid());
    Lines lines = h.decompile(methods[0]);
    ASSERT_EQ(countContaining(lines, kClosuresTooDeep), 1u) << listing(lines);
    EXPECT_TRUE(bracesBalance(lines));
    // The body printed at the top counts as the first of the nested bodies.
    EXPECT_EQ(h.nestedCalls().size(), 31u);
    EXPECT_EQ(h.nestedCalls().back().method, methods[31]);
    EXPECT_EQ(countContaining(lines, "function _func_"), 31u);
}

TEST_F(engine_HostileClosures, AClosureNestedBelowTheDepthIsPrintedWhole) {
    std::vector<std::uint32_t> methods = chain(31, traceByte(7).returnvoid());
    Lines lines = h.decompile(methods[0]);
    EXPECT_EQ(countContaining(lines, "// TODO"), 0u) << listing(lines);
    EXPECT_EQ(countContaining(lines, "trace(7);"), 1u);
    EXPECT_TRUE(bracesBalance(lines));
}

// Ten closures of one long body that prints nothing, made over and over: each
// is within its own bound, and the class stops them all.
TEST_F(engine_HostileClosures, ManyClosuresOfALongBodyStopWhenTheClassHasTakenTooMuchWork) {
    Code quiet;
    for (int i = 0; i < 20000; ++i) {
        quiet.nop();
    }
    std::uint32_t closure = h.addMethod(quiet.returnvoid());
    Code code;
    for (int i = 0; i < 200; ++i) {
        code.newfunction(closure).pop();
    }
    Lines lines = h.run(code.append(traceByte(1)).returnvoid());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kClassWork) << listing(lines);
    EXPECT_EQ(countContaining(lines, "trace(1);"), 0u);
    EXPECT_TRUE(bracesBalance(lines));
    // The floor, the share of the two bodies, then no more.
    const std::uint64_t allowance = kClassWorkFloor + bodyWork(quiet.size()) + bodyWork(code.size());
    EXPECT_EQ(h.context().work.allowance(), allowance);
    // Past the allowance each open body still prints its marker and braces.
    EXPECT_LE(h.context().work.spent(), allowance + 8);
    EXPECT_LT(h.nestedCalls().size(), 200u);
}

// The same closures, fewer of them, print in full: the floor is generous.
TEST_F(engine_HostileClosures, AFewClosuresOfALongBodyPrintInFull) {
    Code quiet;
    for (int i = 0; i < 20000; ++i) {
        quiet.nop();
    }
    std::uint32_t closure = h.addMethod(quiet.returnvoid());
    Code code;
    for (int i = 0; i < 10; ++i) {
        code.newfunction(closure).pop();
    }
    Lines lines = h.run(code.append(traceByte(1)).returnvoid());
    EXPECT_EQ(countContaining(lines, "// TODO"), 0u);
    EXPECT_EQ(countContaining(lines, "trace(1);"), 1u);
    EXPECT_EQ(h.nestedCalls().size(), 10u);
}

class engine_HostileBodies : public FlowFixture {};

// A try range of jumps whose end lies past a long run of debug
// instructions: every jump looks across the run, and that is work too.
TEST_F(engine_HostileBodies, LookingAcrossDebugInstructionsCountsAsWork) {
    FlowCode f;
    f.at("top").put(traceByte(1));
    for (int i = 0; i < 50; ++i) {
        f.jump("next" + std::to_string(i)).at("next" + std::to_string(i));
    }
    f.at("run");
    for (int i = 0; i < 2000; ++i) {
        f.put(Code().debugline(1));
    }
    f.put(Code().pushbyte(0)).lookupswitch("top", {"top"});
    f.at("handler").put(Code().returnvoid());
    MethodShape shape = threeParameters;
    shape.exceptions = {{f.offsetOf("top"), f.offsetOf("run"), f.offsetOf("handler"), 0, 0}};
    Lines lines = run(f, shape);
    EXPECT_EQ(countContaining(lines, kNoEnd), 1u) << listing(lines);
    EXPECT_TRUE(bracesBalance(lines));
    // Each round prints one trace and costs 100,000 looks: had they been
    // free, decoding would have gone round dozens of times.
    EXPECT_LE(countContaining(lines, "trace(1);"), 2u);
    // One jump may look across the whole run after the last check.
    EXPECT_LE(h.context().work.spent(), bodyWork(f.size()) + 2 * f.size());
}

// Each round of this loop decodes a lookupswitch of three thousand cases:
// reading the cases is work, so the body goes round about as often as its
// size in bytes allows work per byte, not once per three bytes of the switch.
TEST_F(engine_HostileBodies, ReadingTheCasesOfALookupswitchCountsAsWork) {
    constexpr std::size_t kCases = 3000;
    FlowCode f;
    f.at("top").put(traceByte(1)).put(Code().pushbyte(0));
    f.lookupswitch("top", std::vector<std::string>(kCases, "top"));
    f.put(Code().returnvoid());
    Lines lines = run(f);
    EXPECT_EQ(countContaining(lines, kNoEnd), 1u);
    EXPECT_LE(countContaining(lines, "trace(1);"), bodyWork(f.size()) / kCases + 1);
    EXPECT_GE(countContaining(lines, "trace(1);"), 2u);
}

// A short body that prints the longest text again and again stops at a text
// bound that follows its size, far below the bound of the largest bodies.
TEST_F(engine_HostileBodies, TheTextOfAShortBodyIsBoundedByItsSize) {
    Code code;
    code.pushstring(h.string("ab"));
    for (int i = 0; i < 19; ++i) {
        code.dup().add();
    }
    for (int i = 0; i < 60; ++i) {
        code.dup().throw_();
    }
    code.returnvoid();
    Lines lines = h.run(code);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "// TODO: decoding stopped: the text of this body grew too large");
    EXPECT_LE(textBytes(h.lines()), bodyTextBound(code.size()));
    EXPECT_LT(bodyTextBound(code.size()), kMaxBodyTextBytes / 4);
}

}  // namespace
}  // namespace tolvask
