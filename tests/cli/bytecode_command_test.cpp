// tolvask-cli bytecode, run as a user would run it.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "support/abc_writer.h"
#include "support/swf_writer.h"

namespace tolvask {
namespace {

using namespace testing;

// app.Main whose constructor pushes a string, branches, makes a closure and
// ends in a byte that is no instruction; the closure reads a runtime name.
Bytes listedSwf() {
    AbcWriter abc;
    std::uint32_t name = abc.qualifiedName("app", "Main");
    std::uint32_t hello = abc.addString("say \"hi\"");
    std::uint32_t trace = abc.qualifiedName("", "trace");
    // Kind 0x1B is MultinameL, which stores a namespace set and takes the name itself from the
    // stack. That is why the listing shows getproperty with empty brackets.
    std::uint32_t runtime = abc.addRawMultiname({0x1B, static_cast<std::uint8_t>(abc.addNsSet({abc.packageNamespace("")}))});
    // Methods are numbered in the order they are added, and the expected listing depends on it:
    // the closure is 0, the constructor 1, the class initializer 2 and the script initializer 3.
    std::uint32_t closure = abc.addMethod({});
    // Indices are written into the code as single bytes, which is a complete u30 only below 128.
    // The few entries made here stay under that.
    abc.addBody(bodyFor(closure, {0xD1, 0xD2, 0x66, static_cast<std::uint8_t>(runtime), 0x48}));
    InstanceSpec instance;
    instance.name = name;
    instance.iinit = abc.addMethod({});
    // A branch offset counts from the end of its instruction: iftrue starts at 10 and is four
    // bytes long, so +3 leads to 14 + 3 = 17, the returnvoid.
    BodySpec body = bodyFor(instance.iinit, {0xD0, 0x30,                                   // 0 getlocal0, pushscope
                                             0x5D, static_cast<std::uint8_t>(trace),       // 2 findpropstrict trace
                                             0x2C, static_cast<std::uint8_t>(hello),       // 4 pushstring
                                             0x4F, static_cast<std::uint8_t>(trace), 0x01,  // 6 callpropvoid trace 1
                                             0x26, 0x11, 0x03, 0x00, 0x00,                 // 9 pushtrue, iftrue +3
                                             0x40, static_cast<std::uint8_t>(closure),     // 14 newfunction
                                             0x29, 0x47,                                   // 16 pop, 17 returnvoid
                                             0xFF});                                       // 18 no instruction
    // The object from findpropstrict and the string lie on the stack together. The value is
    // printed in the header of the constructor's listing.
    body.maxStack = 2;
    abc.addBody(body);
    ClassSpec cls;
    cls.cinit = abc.addMethod({});
    abc.addBody(bodyFor(cls.cinit, {0xD0, 0x30, 0x47}));
    // The script initializer gets no addBody call, which gives the listing its "no body" entry.
    abc.addScript(abc.addMethod({}), {classTrait(name, abc.addClass(instance, cls))});
    return swfFile({doAbcTag("one", abc.build()), endTag()});
}

TEST(cli_bytecode, ListsEveryMethodAndTheFunctionsItMakesWithOperandsResolved) {
    TempDir dir;
    std::string path = dir.write("game.swf", listedSwf());
    CommandResult result = cli("bytecode " + shellQuote(path) + " app.Main");
    // The byte that is no instruction is listed as such and does not make the command fail.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errorText, "");
    // The sections go class initializer, constructor, functions made by it, script initializer,
    // whatever their method numbers. The number before an instruction is its byte offset, so it
    // grows by the length of the instruction before: callpropvoid at 6 takes three bytes and
    // pushtrue follows at 9. Quotes inside a string are escaped.
    EXPECT_EQ(result.output,
              "// app.Main in game.swf > DoABC [one]\n"
              "\nclass initializer (method 2)\n"
              "  max_stack 1, locals 1, scope depth 0..1, 3 bytes\n"
              "  0  getlocal_0\n"
              "  1  pushscope\n"
              "  2  returnvoid\n"
              "\nconstructor (method 1)\n"
              "  max_stack 2, locals 1, scope depth 0..1, 19 bytes\n"
              "  0  getlocal_0\n"
              "  1  pushscope\n"
              "  2  findpropstrict trace\n"
              "  4  pushstring \"say \\\"hi\\\"\"\n"
              "  6  callpropvoid trace 1\n"
              "  9  pushtrue\n"
              "  10  iftrue -> 17\n"
              "  14  newfunction method 0\n"
              "  16  pop\n"
              "  17  returnvoid\n"
              "  18  byte 255 (no instruction)\n"
              "\nfunction in constructor (method 0)\n"
              "  max_stack 1, locals 1, scope depth 0..1, 5 bytes\n"
              "  0  getlocal_1\n"
              "  1  getlocal_2\n"
              "  2  getproperty []\n"
              "  4  returnvalue\n"
              "\nscript initializer (method 3)\n"
              "  no body\n");
}

// The header of each accessor says which it is.
TEST(cli_bytecode, AccessorsAreNamedGetAndSet) {
    AbcWriter abc;
    std::uint32_t name = abc.qualifiedName("", "Box");
    std::uint32_t size = abc.qualifiedName("", "size");
    InstanceSpec instance;
    instance.name = name;
    instance.iinit = abc.addMethod({});
    abc.addBody(bodyFor(instance.iinit, {0x47}));
    // The constructor is method 0, so the getter becomes 1 and the setter 2, the numbers looked
    // for below.
    std::uint32_t getter = abc.addMethod({});
    abc.addBody(bodyFor(getter, {0x47}));
    std::uint32_t setter = abc.addMethod({});
    abc.addBody(bodyFor(setter, {0x47}));
    // Kinds 2 and 3 are getter and setter. Both traits have the same name, so without the get or
    // set in the header just the method number would tell them apart.
    instance.traits = {methodTrait(size, getter, 2), methodTrait(size, setter, 3)};
    ClassSpec cls;
    cls.cinit = abc.addMethod({});
    abc.addBody(bodyFor(cls.cinit, {0x47}));
    abc.addScript(abc.addMethod({}), {classTrait(name, abc.addClass(instance, cls))});
    TempDir dir;
    std::string path = dir.write("box.swf", swfFile({doAbcTag("", abc.build()), endTag()}));
    CommandResult result = cli("bytecode " + shellQuote(path) + " Box");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("\nfunction get size (method 1)\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\nfunction set size (method 2)\n"), std::string::npos) << result.output;
}

TEST(cli_bytecode, UnknownClassAndMissingOperandsFail) {
    TempDir dir;
    std::string path = dir.write("game.swf", listedSwf());
    // A class must be given by its qualified name. The bare name finds nothing, but is enough for
    // the suggestion.
    CommandResult missing = cli("bytecode " + shellQuote(path) + " Main");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errorText, "bytecode: no class Main in " + path + " (did you mean app.Main?)\n");
    // A wrong command line ends with 2, while a class that is not found ends with 1.
    CommandResult usage = cli("bytecode " + shellQuote(path));
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.errorText, "bytecode: expected FILE.swf and CLASS (see tolvask-cli --help)\n");
}

}  // namespace
}  // namespace tolvask
