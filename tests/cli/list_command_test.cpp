// tolvask-cli list, run as a user would run it.
#include <gtest/gtest.h>

#include "support/swf_writer.h"
#include "support/temp_file.h"

namespace tolvask {
namespace {

using namespace testing;

CommandResult cli(const std::string& arguments) {
    return runCommand(shellQuote(TOLVASK_CLI_PATH) + " " + arguments);
}

Bytes sampleSwf() {
    AbcWriter abc;
    abc.addSimpleClass("app.view", "Window");
    abc.addSimpleClass("", "Main");
    AbcWriter inner;
    inner.addSimpleClass("inner", "Hidden");
    Bytes nested = swfFile({doAbcTag("inner", inner.build()), endTag()}, Compression::Zlib);
    return swfFile({tag(34, Bytes(20, 0)), doAbcTag("frame1", abc.build()), defineBinaryDataTag(7, xzCompress(nested)),
                    endTag()},
                   Compression::Zlib);
}

TEST(cli_ListCommand, PrintsTheTreeIndentedTwoSpacesALevel) {
    TempDir dir;
    std::string path = dir.write("sample.swf", sampleSwf());
    CommandResult result = cli("list " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output,
              "sample.swf\n"
              "  DoABC [frame1]\n"
              "    app\n"
              "      view\n"
              "        Window\n"
              "    Main\n"
              "  DefineBinaryData [7]\n"
              "    DoABC [inner]\n"
              "      inner\n"
              "        Hidden\n");
    // The DefineButton2 note goes to standard error so that standard output stays data.
    EXPECT_EQ(result.errorText, "\tTag index: 0, DefineButton, length: 20\n");
}

TEST(cli_ListCommand, PrintsTheTreeAsJson) {
    TempDir dir;
    AbcWriter abc;
    abc.addSimpleClass("a.b", "C");
    abc.addSimpleClass("", "Top");
    std::string path = dir.write("x.swf", swfFile({doAbcTag("t\"1", abc.build())}));
    CommandResult result = cli("list --json " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output,
              R"({"kind":"document","text":"x.swf","children":[)"
              R"({"kind":"doabc","text":"DoABC [t\"1]","children":[)"
              R"({"kind":"package","text":"a","children":[)"
              R"({"kind":"package","text":"b","children":[)"
              R"({"kind":"class","text":"C","qualified":"a.b.C","children":[]}]}]},)"
              R"({"kind":"class","text":"Top","qualified":"Top","children":[]}]}]})"
              "\n");
}

struct FailureCase {
    const char* what;
    Bytes bytes;         // written to the file; empty name means no file at all
    bool makeFile;
    std::string messagePart;
};

TEST(cli_ListCommand, UnreadableAndForeignFilesFailWithOneLine) {
    const FailureCase cases[] = {
        {"missing file", {}, false, "cannot open "},
        {"empty file", {}, true, "not a SWF file: only 0 byte(s)"},
        {"five bytes", {'C', 'W', 'S', 10, 1}, true, "not a SWF file: only 5 byte(s)"},
        {"lzma SWF", {'Z', 'W', 'S', 13, 0, 0, 0, 0, 1, 2, 3}, true, "signature \"ZWS\""},
        {"binary junk", {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0}, true, "signature \"\\x89PN\""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = c.makeFile ? dir.write("in.swf", c.bytes) : dir.path() + "/absent.swf";
        CommandResult result = cli("list " + shellQuote(path));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errorText.find(c.messagePart), std::string::npos) << result.errorText;
        EXPECT_NE(result.errorText.find(path), std::string::npos) << result.errorText;
        EXPECT_EQ(std::count(result.errorText.begin(), result.errorText.end(), '\n'), 1) << result.errorText;
    }
}

TEST(cli_ListCommand, HelpAndUsageErrors) {
    CommandResult help = cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("list [--json] FILE.swf"), std::string::npos);
    EXPECT_EQ(cli("").status, 2);
    EXPECT_EQ(cli("frobnicate x.swf").status, 2);
    EXPECT_EQ(cli("list").status, 2);
    EXPECT_EQ(cli("list --bogus x.swf").status, 2);
}

}  // namespace
}  // namespace tolvask
