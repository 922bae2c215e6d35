// tolvask-cli show, run as a user would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli_fixture.h"
#include "support/hostile_swf.h"

namespace tolvask {
namespace {

using namespace testing;

TEST(cli_show, PrintsTheClassAsItWouldBeSaved) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    CommandResult top = cli("show " + shellQuote(path) + " Top");
    EXPECT_EQ(top.status, 0);
    EXPECT_EQ(top.errorText, "");
    // The output has CRLF line ends and tab indentation. The empty package name leaves a space
    // after the word package, which belongs to the expected text.
    EXPECT_EQ(top.output,
              "package \r\n"
              "{\r\n"
              "\tdynamic public class Top\r\n"
              "\t{\r\n"
              "\t\tpublic function Top()\r\n"
              "\t\t{\r\n"
              "\t\t}\r\n"
              "\t}\r\n"
              "}\r\n");
}

TEST(cli_show, NameInSeveralPlacesShowsTheFirstInTreeOrderAndNamesTheOthers) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    CommandResult result = cli("show " + shellQuote(path) + " app.Main");
    EXPECT_EQ(result.status, 0);
    // Standard output holds the class text alone, so it can be redirected to a file. The notes
    // about the other places go to standard error.
    EXPECT_EQ(result.output, mainClassText("first"));
    // The count of 3 includes the class shown, which leaves two "also" lines. The places follow
    // tree order, with the nested SWF last, and begin with the file name, not the full path.
    EXPECT_EQ(result.errorText,
              "show: note: 3 classes are named app.Main; showing the one in game.swf > DoABC [one]\n"
              "show: note: also in game.swf > DoABC [two]\n"
              "show: note: also in game.swf > DefineBinaryData [7] > DoABC [inner]\n");
}

TEST(cli_show, UnknownClassFailsWithAHint) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    // The class must be given with its package: Main alone does not select app.Main, it merely
    // brings up the hint. Although three classes have that name, the hint gives it once.
    CommandResult result = cli("show " + shellQuote(path) + " Main");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errorText, "show: no class Main in " + path + " (did you mean app.Main?)\n");

    // No class in the file is called Nothing in whatever package, so the message ends without a
    // hint.
    CommandResult none = cli("show " + shellQuote(path) + " app.Nothing");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.errorText, "show: no class app.Nothing in " + path + "\n");
}

TEST(cli_show, UnreadableFileAndUsageErrors) {
    TempDir dir;
    CommandResult missing = cli("show " + shellQuote(dir.path() + "/absent.swf") + " Top");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errorText.find("cannot open "), std::string::npos) << missing.errorText;

    // These are no arguments, a missing class, one argument too many and an unknown option. They
    // must end with status 2 and a pointer to the help, not with status 1 for a file that cannot
    // be opened.
    for (const char* arguments : {"show", "show x.swf", "show x.swf A B", "show --bogus x.swf A"}) {
        SCOPED_TRACE(arguments);
        CommandResult usage = cli(arguments);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.output, "");
        EXPECT_NE(usage.errorText.find("see tolvask-cli --help"), std::string::npos) << usage.errorText;
    }
    CommandResult help = cli("--help");
    EXPECT_NE(help.output.find("show FILE.swf CLASS"), std::string::npos);
}

TEST(cli_show, AFullOutputFailsWithAMessage) {
    // Skipped where the system has no such device, since the test relies on its failing writes.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    CommandResult result = cli("show " + shellQuote(path) + " app.Main > /dev/full");
    EXPECT_EQ(result.status, 1);
    // Just the end is compared, because app.Main exists in three places and the notes about them
    // may come first.
    EXPECT_TRUE(result.errorText.ends_with("tolvask-cli: cannot write to standard output: No space left on device\n"))
        << result.errorText;
}

TEST(cli_show, NamesFromTheFileAreEscapedInNotes) {
    TempDir dir;
    std::string path = dir.write("forged.swf", forgedNamesSwf());
    // The argument holds a real escape byte. The package x makes the lookup fail, so the message
    // repeats both the typed name and the one from the file, and both must be escaped before they
    // reach a terminal.
    CommandResult result = cli("show " + shellQuote(path) + " " + shellQuote("x.\x1b[2JClear"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errorText,
              "show: no class x.\\x1B[2JClear in " + path + " (did you mean \\x1B[2JClear?)\n");
}

}  // namespace
}  // namespace tolvask
