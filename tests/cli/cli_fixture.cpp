/*
 * Runs the command line program for the tests and builds the SWF file several of them share, with
 * the class text expected from it. The copies of app.Main differ in the name of their one slot, so
 * the text that comes out tells which copy was used. The class built by mainWithSlot and the text
 * in mainClassText describe the same class and have to be changed together.
 */
#include "cli_fixture.h"

#include "support/swf_writer.h"

namespace tolvask::testing {

CommandResult cli(const std::string& arguments) {
    return runCommand(shellQuote(TOLVASK_CLI_PATH) + " " + arguments);
}

namespace {

Bytes mainWithSlot(const std::string& slotName, bool withTop) {
    AbcWriter abc;
    std::uint32_t name = abc.qualifiedName("app", "Main");
    InstanceSpec instance;
    instance.name = name;
    instance.flags = 0x01;
    instance.iinit = abc.addMethod({});
    abc.addBody(bodyFor(instance.iinit, {0xD0, 0x30, 0x47}));  // getlocal0, pushscope, returnvoid
    instance.traits = {slotTrait(abc.qualifiedName("", slotName), 1, abc.qualifiedName("", "int"))};
    ClassSpec cls;
    cls.cinit = abc.addMethod({});
    abc.addBody(bodyFor(cls.cinit, {0xD0, 0x30, 0x47}));
    abc.addScript(abc.addMethod({}), {classTrait(name, abc.addClass(instance, cls))});
    if (withTop) {
        abc.addSimpleClass("", "Top");
    }
    return abc.build();
}

}  // namespace

Bytes sharedNameSwf() {
    // The inner file is compressed with xz before it is embedded, so its classes are found only if
    // the data is unpacked first.
    Bytes nested = swfFile({doAbcTag("inner", mainWithSlot("inner", false)), endTag()});
    return swfFile({doAbcTag("one", mainWithSlot("first", true)), doAbcTag("two", mainWithSlot("second", false)),
                    defineBinaryDataTag(7, xzCompress(nested)), endTag()},
                   Compression::Zlib);
}

std::string mainClassText(const std::string& slotName) {
    // Tests compare this with whole files, so the tabs, the CRLF line ends and the blank line
    // after the slot all count.
    return "package app\r\n"
           "{\r\n"
           "\tpublic class Main\r\n"
           "\t{\r\n"
           "\t\tpublic var " +
           slotName +
           ":int;\r\n"
           "\r\n"
           "\t\tpublic function Main()\r\n"
           "\t\t{\r\n"
           "\t\t}\r\n"
           "\t}\r\n"
           "}\r\n";
}

}  // namespace tolvask::testing
