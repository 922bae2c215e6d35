// tolvask-cli list, run as a user would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/hostile_swf.h"
#include "support/swf_writer.h"
#include "support/temp_file.h"

namespace tolvask {
namespace {

using namespace testing;

// Quotes the program path alone and hands the arguments to the shell as they stand. Callers must
// pass paths through shellQuote themselves, and in return can add shell syntax such as the
// redirection "> /dev/full".
CommandResult cli(const std::string& arguments) {
    return runCommand(shellQuote(TOLVASK_CLI_PATH) + " " + arguments);
}

// Builds an SWF with a 20-byte tag of code 34, a DoABC tag and a DefineBinaryData tag whose
// payload is an xz-compressed SWF. The compression argument changes the outer file alone: the
// nested one stays zlib, so listings made from different arguments can be compared for equality.
Bytes sampleSwf(Compression compression = Compression::Zlib) {
    AbcWriter abc;
    abc.addSimpleClass("app.view", "Window");
    abc.addSimpleClass("", "Main");
    AbcWriter inner;
    inner.addSimpleClass("inner", "Hidden");
    Bytes nested = swfFile({doAbcTag("inner", inner.build()), endTag()}, Compression::Zlib);
    return swfFile(
        {tag(34, Bytes(20, 0)), doAbcTag("frame1", abc.build()), defineBinaryDataTag(7, xzCompress(nested)), endTag()},
        compression);
}

TEST(cli_ListCommand, PrintsTheTreeIndentedTwoSpacesALevel) {
    TempDir dir;
    std::string path = dir.write("sample.swf", sampleSwf());
    CommandResult result = cli("list " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    // The package app.view takes two levels, app and view, while Main has an empty package and
    // sits directly under its DoABC item. Packages come before classes. The nested SWF gets no
    // line of its own: its tags hang straight below DefineBinaryData [7]. The tag with code 34 has
    // no line here and shows up in the error text instead.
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

TEST(cli_ListCommand, ListsTheSameTreeHoweverTheFileIsCompressed) {
    TempDir dir;
    // The zlib listing is the baseline for the loop. Each variant is written under the same file
    // name, because that name is the first line of the listing and a different one would break the
    // comparison.
    CommandResult cws = cli("list " + shellQuote(dir.write("sample.swf", sampleSwf())));
    // This has to stop the test: if the baseline run failed, its output would be no measure for
    // the other runs.
    ASSERT_EQ(cws.status, 0);
    for (Compression compression : {Compression::None, Compression::Lzma, Compression::LzmaWithoutEndMarker}) {
        SCOPED_TRACE(static_cast<int>(compression));
        CommandResult result = cli("list " + shellQuote(dir.write("sample.swf", sampleSwf(compression))));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, cws.output);
        EXPECT_EQ(result.errorText, cws.errorText);
    }
}

TEST(cli_ListCommand, PrintsTheTreeAsJson) {
    TempDir dir;
    AbcWriter abc;
    abc.addSimpleClass("a.b", "C");
    abc.addSimpleClass("", "Top");
    // The quote in the tag name t"1 makes the JSON writer escape a character inside a text value.
    // The file has no end tag either, and the command is still expected to succeed without it.
    std::string path = dir.write("x.swf", swfFile({doAbcTag("t\"1", abc.build())}));
    CommandResult result = cli("list --json " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    // In these raw strings \" is two characters, a backslash and a quote, just as JSON needs it.
    // The final newline has to be an ordinary literal, as a raw one would hold a backslash and an
    // n. Items without children still carry an empty children array, and a class in the empty
    // package has a qualified name equal to its text.
    EXPECT_EQ(result.output,
              R"({"kind":"document","text":"x.swf","children":[)"
              R"({"kind":"doabc","text":"DoABC [t\"1]","children":[)"
              R"({"kind":"package","text":"a","children":[)"
              R"({"kind":"package","text":"b","children":[)"
              R"({"kind":"class","text":"C","qualified":"a.b.C","children":[]}]}]},)"
              R"({"kind":"class","text":"Top","qualified":"Top","children":[]}]}]})"
              "\n");
}

// Two DoABC tags sharing the package app and the name app.Same, and an SWF
// in DefineBinaryData [7] with two tags of its own.
Bytes twoTagSwf() {
    AbcWriter one;
    one.addSimpleClass("app", "Same");
    one.addSimpleClass("app.view", "Window");
    AbcWriter two;
    two.addSimpleClass("app", "Same");
    two.addSimpleClass("", "Main");
    AbcWriter innerOne;
    innerOne.addSimpleClass("inner", "Hidden");
    AbcWriter innerTwo;
    innerTwo.addSimpleClass("inner", "Also");
    // Hidden is in the first tag and Also in the second, yet the merged listing expects Also
    // first. The order must therefore come from sorting the names, not from the order of the tags.
    Bytes nested = swfFile({doAbcTag("i1", innerOne.build()), doAbcTag("i2", innerTwo.build()), endTag()});
    return swfFile({doAbcTag("one", one.build()), doAbcTag("two", two.build()),
                    defineBinaryDataTag(7, xzCompress(nested)), endTag()});
}

TEST(cli_ListCommand, MergedListsThePackagesOfAllTagsOnceForEachFile) {
    TempDir dir;
    std::string path = dir.write("two.swf", twoTagSwf());
    // Merging joins packages but not classes: app appears once, with one Same from each tag below
    // it. The nested SWF is merged on its own under DefineBinaryData [7], after the outer file's
    // packages and classes.
    const std::string expected =
        "two.swf\n"
        "  app\n"
        "    view\n"
        "      Window\n"
        "    Same\n"
        "    Same\n"
        "  Main\n"
        "  DefineBinaryData [7]\n"
        "    inner\n"
        "      Also\n"
        "      Hidden\n";
    // The option may stand before or after the file.
    for (const std::string& arguments : {"list --merged " + shellQuote(path), "list " + shellQuote(path) + " --merged"}) {
        SCOPED_TRACE(arguments);
        CommandResult result = cli(arguments);
        EXPECT_EQ(result.status, 0) << result.errorText;
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(result.errorText, "");
    }
    // Without the option the tags stay apart.
    EXPECT_NE(cli("list " + shellQuote(path)).output.find("  DoABC [two]\n    app\n      Same\n"), std::string::npos);
}

TEST(cli_ListCommand, MergedAsJsonHasNoDoAbcItems) {
    TempDir dir;
    std::string path = dir.write("two.swf", twoTagSwf());
    CommandResult result = cli("list --json --merged " + shellQuote(path));
    EXPECT_EQ(result.status, 0) << result.errorText;
    // The two app.Same entries are identical, since nothing in them tells which tag they came
    // from. DefineBinaryData [7] has the kind document, like the root, and holds its merged
    // packages directly.
    EXPECT_EQ(result.output,
              R"({"kind":"document","text":"two.swf","children":[)"
              R"({"kind":"package","text":"app","children":[)"
              R"({"kind":"package","text":"view","children":[)"
              R"({"kind":"class","text":"Window","qualified":"app.view.Window","children":[]}]},)"
              R"({"kind":"class","text":"Same","qualified":"app.Same","children":[]},)"
              R"({"kind":"class","text":"Same","qualified":"app.Same","children":[]}]},)"
              R"({"kind":"class","text":"Main","qualified":"Main","children":[]},)"
              R"({"kind":"document","text":"DefineBinaryData [7]","children":[)"
              R"({"kind":"package","text":"inner","children":[)"
              R"({"kind":"class","text":"Also","qualified":"inner.Also","children":[]},)"
              R"({"kind":"class","text":"Hidden","qualified":"inner.Hidden","children":[]}]}]}]})"
              "\n");
}

// The flag makeFile decides whether a file exists. The missing and the empty file both have empty
// bytes and differ in that flag alone, yet they must give different messages.
struct FailureCase {
    const char* what;
    Bytes bytes;         // written to the file; empty name means no file at all
    bool makeFile;
    std::string messagePart;
};

TEST(cli_ListCommand, UnreadableAndForeignFilesFailWithOneLine) {
    // Five bytes starting with CWS still get the length message, so a good signature does not help
    // a file that is too short. The last two rows have 11 and 9 bytes, enough to reach the
    // signature message, where the unprintable byte 0x89 is shown as \x89.
    const FailureCase cases[] = {
        {"missing file", {}, false, "cannot open "},
        {"empty file", {}, true, "not a SWF file: only 0 byte(s)"},
        {"five bytes", {'C', 'W', 'S', 10, 1}, true, "not a SWF file: only 5 byte(s)"},
        {"unknown compression", {'G', 'W', 'S', 13, 0, 0, 0, 0, 1, 2, 3}, true, "signature \"GWS\""},
        {"binary junk", {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0}, true, "signature \"\\x89PN\""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each row keeps a file from an earlier row out of the next one.
        TempDir dir;
        std::string path = c.makeFile ? dir.write("in.swf", c.bytes) : dir.path() + "/absent.swf";
        CommandResult result = cli("list " + shellQuote(path));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errorText.find(c.messagePart), std::string::npos) << result.errorText;
        EXPECT_NE(result.errorText.find(path), std::string::npos) << result.errorText;
        // One newline means one line: the path and the reason stand together, with no second
        // message after them.
        EXPECT_EQ(std::count(result.errorText.begin(), result.errorText.end(), '\n'), 1) << result.errorText;
    }
}

TEST(cli_ListCommand, NamesWithLineBreaksAndTerminalControlsPrintOneEscapedLineEach) {
    TempDir dir;
    std::string path = dir.write("forged.swf", forgedNamesSwf());
    CommandResult result = cli("list " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    // A line break inside a name is printed as a backslash and an n, so a name cannot add a line
    // that looks like another tree item. The escape character and bytes that are not valid UTF-8
    // become \x codes, while valid UTF-8 such as \xC3\x9C passes unchanged. The last literal is
    // split before "de" because d and e are hex digits and would be read as part of \xB6.
    EXPECT_EQ(result.output,
              "forged.swf\n"
              "  DoABC [x\\n  com.evil.Backdoor]\n"
              "    \\x1B[2JClear\n"
              "    Bad\\xFF\\xFEUtf8\n"
              "    Evil\\n      com.evil.Backdoor\n"
              "    \xC3\x9Cnic\xC3\xB6" "de\n");
}

TEST(cli_ListCommand, JsonKeepsNamesWhole) {
    TempDir dir;
    std::string path = dir.write("forged.swf", forgedNamesSwf());
    CommandResult result = cli("list --json " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("\"text\":\"DoABC [x\\n  com.evil.Backdoor]\""), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\"qualified\":\"\\u001b[2JClear\""), std::string::npos) << result.output;
    // The whole document is one line. A line break from a name written out raw would raise this
    // count.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1);
}

TEST(cli_ListCommand, AFiftyThousandSegmentPackageListsTheBoundedTree) {
    TempDir dir;
    std::string path = dir.write("deep.swf", deepPackageSwf(50000));
    for (const char* json : {"", "--json "}) {
        SCOPED_TRACE(json);
        CommandResult result = cli(std::string("list ") + json + shellQuote(path));
        EXPECT_EQ(result.status, 0) << result.errorText;
        // 50000 - 63 = 49937 segments are expected joined in one name. That item and 63 single
        // segments make up the 64 package items counted below.
        EXPECT_NE(result.output.find(deepPackageName(50000 - 63)), std::string::npos);
        EXPECT_NE(result.output.find("Deep"), std::string::npos);
    }
    // The line count needs the text form, as the JSON form puts the whole tree on one line. The
    // sum is 1 + 1 + 64 + 1 = 67.
    CommandResult text = cli("list " + shellQuote(path));
    // The document, the DoABC item, 64 package items and the class.
    EXPECT_EQ(std::count(text.output.begin(), text.output.end(), '\n'), 67);
}

TEST(cli_ListCommand, AFullOutputFailsWithAMessage) {
    // On Linux, writes to /dev/full fail with "No space left on device". Other systems may lack
    // the device, so the test is skipped there.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    TempDir dir;
    std::string path = dir.write("sample.swf", sampleSwf());
    for (const char* json : {"", "--json "}) {
        SCOPED_TRACE(json);
        CommandResult result = cli(std::string("list ") + json + shellQuote(path) + " > /dev/full");
        EXPECT_EQ(result.status, 1);
        // The leading newline requires the message to start on a line of its own. The sample file
        // produces a tag note on standard error first, and that line must be complete before the
        // message follows.
        EXPECT_TRUE(result.errorText.ends_with("\ntolvask-cli: cannot write to standard output: No space left on device\n"))
            << result.errorText;
    }
}

TEST(cli_ListCommand, HelpAndUsageErrors) {
    CommandResult help = cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("list [--json] [--merged] FILE.swf"), std::string::npos);
    // The spaces around the option match its own entry in the help. In the usage line it stands in
    // brackets, so that line cannot satisfy this check.
    EXPECT_NE(help.output.find("  --merged "), std::string::npos);
    EXPECT_EQ(cli("").status, 2);
    // Status 2 marks a wrong command line and status 1 a command that failed. The path x.swf is a
    // mere placeholder in these calls, as the mistake lies in the arguments.
    EXPECT_EQ(cli("frobnicate x.swf").status, 2);
    EXPECT_EQ(cli("list").status, 2);
    EXPECT_EQ(cli("list --bogus x.swf").status, 2);
}

}  // namespace
}  // namespace tolvask
