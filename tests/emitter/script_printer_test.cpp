// Files of the definitions a script lists: package-level functions and
// variables in files of their own, and what a script keeps outside its
// package block (file-private classes, variables and functions, its own
// statements) after the package block of the file that holds it.
#include <gtest/gtest.h>

#include <algorithm>

#include "class_fixture.h"

namespace tolvask::testing {
namespace {

constexpr std::uint8_t kGetLocal0 = 0xD0, kPushScope = 0x30, kPopScope = 0x1D, kReturnVoid = 0x47,
                       kReturnValue = 0x48, kPushByte = 0x24, kGetGlobalScope = 0x64, kSwap = 0x2B,
                       kSetSlot = 0x6D, kGetSlot = 0x6C, kNewFunction = 0x40, kNewClass = 0x58,
                       kGetScopeObject = 0x65, kGetLex = 0x60, kInitProperty = 0x68, kFindPropStrict = 0x5D,
                       kCallPropVoid = 0x4F, kFindProperty = 0x5E, kCoerceA = 0x82, kSetLocal1 = 0xD5,
                       kGetLocal1 = 0xD1, kCallProperty = 0x46, kKill = 0x08;

std::uint8_t u8(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

// The lines after the package block: what the file keeps outside it.
std::vector<std::string> afterPackage(const std::vector<std::string>& lines) {
    auto end = std::find(lines.begin(), lines.end(), "}");
    return end == lines.end() ? lines : std::vector<std::string>(end + 1, lines.end());
}

// Test.as as asc compiles it: a public class, a file-private class, variables
// and a function outside the package block, and statements that use them.
struct TestScript {
    AbcWriter abc;
    std::uint32_t test = 0, helper = 0, count = 0, bump = 0, trace = 0;

    TestScript() {
        std::uint32_t file = abc.addNamespace(0x05, "Test.as$1");
        std::uint32_t intType = abc.qualifiedName("", "int");
        std::uint32_t object = abc.qualifiedName("", "Object");
        test = abc.qualifiedName("", "Test");
        helper = abc.addQName(file, "Helper");
        count = abc.addQName(file, "count");
        bump = abc.addQName(file, "bump");
        trace = abc.qualifiedName("", "trace");
        std::uint32_t bumpMethod = abc.addMethod(methodOf({}, intType));
        abc.addBody(bodyFor(bumpMethod, {kGetGlobalScope, kGetSlot, 3, kReturnValue}));
        InstanceSpec testInstance = instanceOf(test);
        testInstance.superName = object;
        testInstance.iinit = addEmptyMethod(abc);
        std::uint32_t testClass = abc.addClass(testInstance, classOf(addEmptyMethod(abc)));
        InstanceSpec helperInstance = instanceOf(helper);
        helperInstance.superName = object;
        helperInstance.iinit = addEmptyMethod(abc);
        std::uint32_t helperClass = abc.addClass(helperInstance, classOf(addEmptyMethod(abc)));
        std::uint32_t init = abc.addMethod({});
        Bytes code = {kGetLocal0, kPushScope};
        for (auto [name, index] : {std::pair{test, testClass}, std::pair{helper, helperClass}}) {
            Bytes define = {kGetScopeObject, 0, kGetLex, u8(object), kPushScope, kGetLex, u8(object),
                            kNewClass, u8(index), kPopScope, kInitProperty, u8(name)};
            code.insert(code.end(), define.begin(), define.end());
        }
        // asc keeps the value of the last statement in a temporary for the return.
        Bytes statements = {kNewFunction, u8(bumpMethod), kGetGlobalScope, kSwap, kSetSlot, 4,
                            kPushByte, 5, kGetGlobalScope, kSwap, kSetSlot, 3,
                            kFindPropStrict, u8(trace), kGetGlobalScope, kGetSlot, 3, kCallPropVoid, u8(trace), 1,
                            kFindPropStrict, u8(trace), kFindPropStrict, u8(bump), kCallProperty, u8(bump), 0,
                            kCallProperty, u8(trace), 1, kCoerceA, kSetLocal1, kGetLocal1, kReturnValue, kKill, 1};
        code.insert(code.end(), statements.begin(), statements.end());
        BodySpec body = bodyFor(init, code);
        body.localCount = 2;
        abc.addBody(body);
        abc.addScript(init, {classTrait(test, testClass, 1), classTrait(helper, helperClass, 2),
                             slotTrait(count, 3, intType), slotTrait(bump, 4)});
    }
};

TEST(emitter_script_printer, TheFileHoldsWhatItsScriptKeepsOutsideThePackageBlock) {
    TestScript script;
    PrintedDocument document(script.abc);
    std::vector<std::string> lines = document.print(0);
    EXPECT_EQ(afterPackage(lines), (std::vector<std::string>{
                                       "",
                                       "class Helper extends Object",
                                       "{",
                                       "\tpublic function Helper()",
                                       "\t{",
                                       "\t}",
                                       "}",
                                       "",
                                       "var count:int = 5;",
                                       "",
                                       "function bump() : int",
                                       "{",
                                       "\treturn count;",
                                       "}",
                                       "",
                                       "trace(count);",
                                       "trace(bump());",
                                   }));
    // The class defined by newclass prints nothing in the statements, and the
    // file-private class is no file of its own: printed with Test only.
    EXPECT_EQ(lines.at(0), "package ");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "class Helper extends Object"), 1);
}

TEST(emitter_script_printer, PackageLevelDefinitionsAreFilesOfTheirOwn) {
    AbcWriter abc;
    std::uint32_t intType = abc.qualifiedName("", "int");
    std::uint32_t hits = abc.qualifiedName("util", "hits");
    std::uint32_t twice = abc.qualifiedName("util", "twice");
    std::uint32_t method = abc.addMethod(methodOf({intType}, intType));
    abc.addBody(bodyFor(method, {kGetLocal0, kPushScope, kPushByte, 2, kReturnValue}));
    std::uint32_t init = abc.addMethod({});
    abc.addBody(bodyFor(init, {kGetLocal0, kPushScope, kFindProperty, u8(hits), kPushByte, 100, kInitProperty,
                               u8(hits), kReturnVoid}));
    abc.addScript(init, {methodTrait(twice, method), slotTrait(hits, 1, intType)});
    PrintedDocument document(abc);
    const TraitList& traits = document.abc().scripts.at(0).traits;
    // The variable's value comes from the script's initializer, whichever
    // definition prints first.
    EXPECT_EQ(lineTexts(document.printer().printDefinition(document.abc(), *traits[1])),
              (std::vector<std::string>{"package util", "{", "\tpublic var hits:int = 100;", "}"}));
    EXPECT_EQ(lineTexts(document.printer().printDefinition(document.abc(), *traits[0])),
              (std::vector<std::string>{"package util", "{", "\tpublic function twice(param1:int) : int", "\t{",
                                        "\t\treturn 2;", "\t}", "}"}));
}

TEST(emitter_script_printer, AScriptOfSeveralFilesKeepsItsStatementsWithTheFileItsPrivateNamespaceNames) {
    // asc joins the files it is given into one script, the main file last:
    // the private namespace says which file the rest belongs to.
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by the private namespace" : "the last listed definition");
        AbcWriter abc;
        std::uint32_t first = abc.qualifiedName("", "Main");
        std::uint32_t last = abc.qualifiedName("util", "last");
        std::uint32_t hidden = abc.addQName(abc.addNamespace(0x05, named ? "Main.as$0" : "other.as$0"), "hidden");
        std::uint32_t function = addEmptyMethod(abc);
        abc.addScript(addEmptyMethod(abc),
                      {methodTrait(first, function), methodTrait(last, function), slotTrait(hidden, 1)});
        PrintedDocument document(abc);
        const TraitList& traits = document.abc().scripts.at(0).traits;
        const std::vector<std::string> holding = {"", "var hidden:*;"};
        EXPECT_EQ(afterPackage(lineTexts(document.printer().printDefinition(document.abc(), *traits[0]))),
                  named ? holding : std::vector<std::string>{});
        EXPECT_EQ(afterPackage(lineTexts(document.printer().printDefinition(document.abc(), *traits[1]))),
                  named ? std::vector<std::string>{} : holding);
    }
}

}  // namespace
}  // namespace tolvask::testing
