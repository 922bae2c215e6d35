// tolvask-cli export, run as a user would run it.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cli/progress_bar.h"
#include "export/safe_path.h"
#include "support/hostile_swf.h"
#include "support/script_fixtures.h"
#include "support/swf_writer.h"
#include "cli_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::set<std::string> filesBelow(const std::string& root) {
    std::set<std::string> files;
    if (!fs::exists(root)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders are left out, so a package folder shows only through the files in it, and an
        // empty one not at all.
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), root).string());
        }
    }
    return files;
}

std::string fileText(const std::string& path) {
    // Binary mode keeps the CRLF line ends that the expected texts contain.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(cli_export, WritesEveryClassOnceInTreeOrderAndCountsThem) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    std::string out = dir.path() + "/src";
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out));
    EXPECT_EQ(result.status, 0);
    // Notes and the count go to the error stream even when the run succeeds, so standard output
    // stays empty.
    EXPECT_EQ(result.output, "");
    // Four classes give two files: the three of the name app.Main share one path, and the first in
    // the tree gets it.
    EXPECT_EQ(filesBelow(out), (std::set<std::string>{"app/Main.as", "Top.as"}));
    // The file holds the class show prints: the first of that name.
    EXPECT_EQ(fileText(out + "/app/Main.as"), mainClassText("first"));
    EXPECT_EQ(fileText(out + "/Top.as"), cli("show " + shellQuote(path) + " Top").output);
    // The two classes left out get a note each but count neither as written nor as failed.
    EXPECT_EQ(result.errorText,
              "export: note: app.Main in game.swf > DoABC [two] left out: app/Main.as is written from game.swf > "
              "DoABC [one]\n"
              "export: note: app.Main in game.swf > DefineBinaryData [7] > DoABC [inner] left out: app/Main.as is "
              "written from game.swf > DoABC [one]\n"
              "2 classes written, 0 failed\n");
}

// One script as asc compiles Test.as with a package function beside it: the
// class Test, the function util.twice, and Helper outside the package block.
Bytes scriptWithFileCode() {
    AbcWriter abc;
    addScriptWithFileCode(abc);
    return swfFile({doAbcTag("main", abc.build()), endTag()});
}

TEST(cli_export, PackageFunctionsAreFilesAndFilePrivateClassesGoWithTheirFile) {
    TempDir dir;
    std::string path = dir.write("test.swf", scriptWithFileCode());
    std::string out = dir.path() + "/src";
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out));
    EXPECT_EQ(result.status, 0) << result.errorText;
    // There is no Helper.as: a class outside the package block has no file of its own.
    EXPECT_EQ(filesBelow(out), (std::set<std::string>{"Test.as", "util/twice.as"}));
    EXPECT_NE(fileText(out + "/util/twice.as").find("\tpublic function twice()"), std::string::npos);
    std::string test = fileText(out + "/Test.as");
    // The pattern starts with the brace that closes the package block, so Helper has to come after
    // that block and not inside it.
    EXPECT_NE(test.find("}\r\n\r\nclass Helper\r\n"), std::string::npos) << test;
    // Asked for the private class, show prints the complete file it belongs to.
    EXPECT_EQ(cli("show " + shellQuote(path) + " Helper").output, test);
    // Named alone, the private class writes the file that holds it.
    TempDir only;
    EXPECT_EQ(cli("export " + shellQuote(path) + " -o " + shellQuote(only.path()) + " Helper").status, 0);
    EXPECT_EQ(filesBelow(only.path()), (std::set<std::string>{"Test.as"}));
    std::string json = cli("list --json " + shellQuote(path)).output;
    EXPECT_NE(json.find("{\"kind\":\"function\",\"text\":\"twice\",\"qualified\":\"util.twice\""),
              std::string::npos)
        << json;
}

TEST(cli_export, WritesOnlyTheNamedClasses) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    std::string out = dir.path() + "/src";
    // The class name stands before the option here and after it in other tests; both orders have
    // to work, as does the long form of -o.
    CommandResult result = cli("export " + shellQuote(path) + " Top --output " + shellQuote(out));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(filesBelow(out), std::set<std::string>{"Top.as"});
    EXPECT_EQ(result.errorText, "1 classes written, 0 failed\n");
}

TEST(cli_export, UnknownClassNameStopsBeforeAnythingIsWritten) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    std::string out = dir.path() + "/src";
    // Top exists and comes first, yet it is not written either: the names are looked up before the
    // export creates anything, even the output folder.
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out) + " Top Main");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errorText, "export: no class Main in " + path + " (did you mean app.Main?)\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST(cli_export, FileThatCannotBeWrittenIsNamedWithItsReasonAndFailsTheRun) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    std::string out = dir.path() + "/src";
    fs::create_directories(out);
    // A plain file named app makes it impossible to create the folder app/, so app.Main fails
    // while Top, at the root, does not.
    std::ofstream(out + "/app") << "a file where the package folder goes";
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out));
    EXPECT_EQ(result.status, 1);
    // The blocking file is still there and Top was written after the failure: one class that fails
    // does not stop the rest.
    EXPECT_EQ(filesBelow(out), (std::set<std::string>{"app", "Top.as"}));
    std::string expectedFailure =
        "export: " + out + "/app/Main.as: cannot open folder " + out + "/app: Not a directory\n";
    EXPECT_NE(result.errorText.find(expectedFailure), std::string::npos) << result.errorText;
    EXPECT_TRUE(result.errorText.ends_with("\n1 classes written, 1 failed\n")) << result.errorText;
}

TEST(cli_export, ManyFailuresOfOneCauseAreSummarisedAfterTheFirstFive) {
    TempDir dir;
    AbcWriter abc;
    // Eight classes, A to H, fail for the same reason, and five are reported by name. The other
    // three are summed up in one line, while the last count still gives all eight.
    for (char c = 'A'; c <= 'H'; ++c) {
        abc.addSimpleClass("app", std::string(1, c));
    }
    abc.addSimpleClass("", "Top");
    std::string path = dir.write("many.swf", swfFile({doAbcTag("x", abc.build()), endTag()}));
    std::string out = dir.path() + "/src";
    fs::create_directories(out);
    std::ofstream(out + "/app") << "a file where the package folder goes";
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out));
    EXPECT_EQ(result.status, 1);
    std::string expected;
    for (char c = 'A'; c <= 'E'; ++c) {
        expected += "export: " + out + "/app/" + c + ".as: cannot open folder " + out + "/app: Not a directory\n";
    }
    expected += "export: 3 more files not written: Not a directory\n";
    expected += "1 classes written, 8 failed\n";
    // The whole text is compared, so a sixth detailed line or a different order would fail as
    // well.
    EXPECT_EQ(result.errorText, expected);
    EXPECT_EQ(filesBelow(out), (std::set<std::string>{"app", "Top.as"}));
}

TEST(cli_export, NamesFromTheFileAreEscapedInMessages) {
    TempDir dir;
    std::string path = dir.write("forged.swf", forgedNamesSwf());
    std::string out = dir.path() + "/src";
    fs::create_directories(out);
    // A folder where each file goes makes every class fail, with its name in the message.
    for (const char* name : kForgedClassNames) {
        fs::create_directories(out + "/" + name + ".as");
    }
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out));
    EXPECT_EQ(result.status, 1);
    // The line feed in the class name appears as a backslash and an n. Written raw, the rest of
    // the name would look like a line of the program's own output.
    EXPECT_NE(result.errorText.find("/Evil\\n      com.evil.Backdoor.as: cannot create the file: Is a directory\n"),
              std::string::npos)
        << result.errorText;
    EXPECT_NE(result.errorText.find("/\\x1B[2JClear.as: "), std::string::npos) << result.errorText;
    // A raw escape byte would let a class name control the terminal; ESC [2J, for example, clears
    // the screen.
    EXPECT_EQ(result.errorText.find('\x1b'), std::string::npos);
    // One line per failure and the count: no name made a line of its own.
    EXPECT_EQ(std::count(result.errorText.begin(), result.errorText.end(), '\n'), 5);
}

TEST(cli_export, AFiftyThousandSegmentPackageIsWrittenInsideTheFolder) {
    TempDir dir;
    std::string path = dir.write("deep.swf", deepPackageSwf(50000));
    std::string out = dir.path() + "/src";
    CommandResult result = cli("export " + shellQuote(path) + " -o " + shellQuote(out));
    EXPECT_EQ(result.status, 0) << result.errorText;
    EXPECT_EQ(result.errorText, "1 classes written, 0 failed\n");
    std::set<std::string> files = filesBelow(out);
    ASSERT_EQ(files.size(), 1u);
    const std::string& file = *files.begin();
    // A package this deep cannot be mapped to one folder per segment, so the path is kept within a
    // limit. The class name still ends it, as the next check shows.
    EXPECT_LE(file.size(), kMaxRelativePathBytes);
    EXPECT_TRUE(file.ends_with("/Deep.as")) << file;
    // A default directory_iterator is the end iterator, so this says that the folder is not empty.
    EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
    // Lists what lies directly in the temporary folder: the input and the output folder, and
    // nothing that slipped out of src.
    std::set<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        beside.insert(entry.path().filename().string());
    }
    EXPECT_EQ(beside, (std::set<std::string>{"deep.swf", "src"}));
}

TEST(cli_export, UsageErrors) {
    // Besides missing arguments, these cover job counts of zero, below zero, with trailing
    // letters, missing and too large for an integer. In "--jobs x.swf" the file name is taken as
    // the count and refused.
    for (const char* arguments : {"export", "export x.swf", "export x.swf -o", "export -o out", "export x.swf -o ''",
                                  "export x.swf -o out --bogus", "export -j 0 x.swf -o out",
                                  "export --jobs x.swf -o out", "export --jobs=-1 x.swf -o out",
                                  "export --jobs 2x x.swf -o out", "export x.swf -o out -j",
                                  "export --jobs 99999999999999999999 x.swf -o out"}) {
        SCOPED_TRACE(arguments);
        CommandResult usage = cli(arguments);
        EXPECT_EQ(usage.status, 2);
        EXPECT_NE(usage.errorText.find("see tolvask-cli --help"), std::string::npos) << usage.errorText;
    }
    // Help is printed to standard output, unlike the usage errors above.
    EXPECT_NE(cli("--help").output.find("export FILE.swf -o DIR [CLASS...]"), std::string::npos);
    EXPECT_NE(cli("--help").output.find("export FILE.swf FILE.swf... -o DIR"), std::string::npos);
    EXPECT_NE(cli("--help").output.find("-j, --jobs N"), std::string::npos);
}

TEST(cli_export, AnyNumberOfJobsWritesTheSameFilesAndMessages) {
    // Ten classes of one package fail (its folder is a file), the rest are
    // written: the files and the messages, in their order, are those of one job.
    TempDir dir;
    AbcWriter abc;
    // Odd numbers go to app and even ones to lib, so C1, C3 up to C19 fail and C0, C2 up to C18
    // are written.
    for (int i = 0; i < 20; ++i) {
        abc.addSimpleClass(i % 2 ? "app" : "lib", "C" + std::to_string(i));
    }
    std::string path = dir.write("many.swf", swfFile({doAbcTag("x", abc.build()), endTag()}));
    std::string file = dir.write("test.swf", scriptWithFileCode());
    std::map<std::string, std::string> reference;
    std::string referenceMessages;
    for (const char* jobs : {"--jobs 1", "-j 2", "--jobs=4", "-j 16"}) {
        SCOPED_TRACE(jobs);
        // Cuts off the option to leave the number, seven characters for "--jobs 1" or "--jobs=4"
        // and three for "-j 2", so the runs write to the separate folders 1, 2, 4 and 16.
        std::string out = dir.path() + "/" + std::string(jobs).substr(jobs[1] == '-' ? 7 : 3);
        fs::create_directories(out + "/many");
        // With two input files each one gets a folder named after it, so the blocking file goes
        // into many/ and not into the output folder itself.
        std::ofstream(out + "/many/app") << "a file where the package folder goes";
        CommandResult result = cli("export " + std::string(jobs) + " " + shellQuote(path) + " " + shellQuote(file) +
                                   " -o " + shellQuote(out));
        EXPECT_EQ(result.status, 1);
        std::map<std::string, std::string> files;
        for (const std::string& name : filesBelow(out)) {
            files[name] = fileText(out + "/" + name);
        }
        EXPECT_EQ(files.size(), 13u);  // 10 classes of lib, the blocking file, Test.as and util/twice.as
        // The messages name the output folder: compared without it.
        std::string messages = result.errorText;
        // Replaces the folder until it is found no more. This ends because "OUT" does not contain
        // the path it replaces.
        for (std::size_t at; (at = messages.find(out)) != std::string::npos;) {
            messages.replace(at, out.size(), "OUT");
        }
        // The first run, with one job, sets the reference and is checked in detail; the later ones
        // only have to equal it.
        if (referenceMessages.empty()) {
            reference = files;
            referenceMessages = messages;
            EXPECT_TRUE(messages.starts_with("export: OUT/many/app/C1.as: cannot open folder")) << messages;
            // Ten classes fail and five are named, which leaves 5 more. The 12 written are the ten
            // of lib and the two files from test.swf.
            EXPECT_TRUE(messages.ends_with("export: 5 more files not written: Not a directory\n"
                                           "12 classes written, 10 failed\n"))
                << messages;
        }
        EXPECT_EQ(files, reference);
        EXPECT_EQ(messages, referenceMessages);
    }
}

TEST(cli_export, SeveralFilesGoToAFolderEachAndOneUnreadableStopsNoOther) {
    TempDir dir;
    std::string game = dir.write("game.swf", sharedNameSwf());
    fs::create_directories(dir.path() + "/other");
    // Without its extension this is game again, although the ending is in capitals, so its folder
    // gets the number 2.
    std::string sameName = dir.write("other/game.SWF", scriptWithFileCode());
    // Six bytes are less than the eight of a SWF header, so the file is refused although its
    // signature is right.
    std::string damaged = dir.write("damaged.swf", {'F', 'W', 'S', 9, 0, 0});
    // Without ".swf" the name is "..", which as a folder would lead out of the output folder; the
    // one below leaves an empty name. Both get a substitute, _dotdot and _empty.
    std::string dots = dir.write("...swf", scriptWithFileCode());
    std::string nameless = dir.write(".swf", scriptWithFileCode());
    std::string out = dir.path() + "/out";
    CommandResult result = cli("export -j 2 " + shellQuote(game) + " " + shellQuote(sameName) + " " +
                               shellQuote(damaged) + " " + shellQuote(dots) + " " + shellQuote(nameless) + " -o " +
                               shellQuote(out));
    // One unreadable file is enough for status 1, even though the other four are exported
    // completely.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(filesBelow(out),
              (std::set<std::string>{"game/app/Main.as", "game/Top.as", "game-2/Test.as", "game-2/util/twice.as",
                                     "_dotdot/Test.as", "_dotdot/util/twice.as", "_empty/Test.as",
                                     "_empty/util/twice.as"}));
    EXPECT_EQ(fileText(out + "/game/Top.as"), cli("show " + shellQuote(game) + " Top").output);
    EXPECT_EQ(fileText(out + "/game-2/Test.as"), cli("show " + shellQuote(sameName) + " Test").output);
    // Nothing beside the output folder and the inputs.
    std::set<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        beside.insert(entry.path().filename().string());
    }
    // Had the name ".." been used as a folder, Test.as and util would show up here.
    EXPECT_EQ(beside, (std::set<std::string>{"game.swf", "other", "damaged.swf", "...swf", ".swf", "out"}));
    const std::string& errors = result.errorText;
    EXPECT_TRUE(errors.starts_with("export: note: " + sameName + " is written into " + out + "/game-2, as " + out +
                                   "/game holds " + game + "\n"))
        << errors;
    // The lines are looked for one by one, as the notes about shared names stand between them. The
    // total of 8 is two files from each of the four readable inputs.
    for (const std::string& line :
         {"export: " + game + ": 2 classes written, 0 failed\n",
          "export: " + sameName + ": 2 classes written, 0 failed\n", damaged + ": not a SWF file",
          std::string("export: 1 of 5 files could not be exported\n8 classes written, 0 failed\n")}) {
        EXPECT_NE(errors.find(line), std::string::npos) << line << "\nin:\n" << errors;
    }
    // Told in the order of the files.
    EXPECT_LT(errors.find("export: " + game + ":"), errors.find(damaged + ": "));
    // Two jobs may finish in a different order, but the messages must follow the order of the
    // arguments.
    EXPECT_LT(errors.find(damaged + ": "), errors.find("export: " + dots + ":"));
}

TEST(cli_export, ClassNamesGoWithOneFileOnly) {
    TempDir dir;
    std::string game = dir.write("game.swf", sharedNameSwf());
    std::string other = dir.write("other.swf", sharedNameSwf());
    std::string out = dir.path() + "/out";
    CommandResult mixed = cli("export " + shellQuote(game) + " " + shellQuote(other) + " Top -o " + shellQuote(out));
    // Refused as a usage error, so nothing is exported from either file and the output folder is
    // not created.
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.errorText.find("class names go with one SWF file only"), std::string::npos) << mixed.errorText;
    EXPECT_FALSE(fs::exists(out));
}

// What a terminal shows: the program runs with its standard streams on a pseudo-terminal.
struct TerminalRun {
    // Stays -1 if the program could not be started on a terminal or was ended by a signal.
    int status = -1;
    std::string screen;
};

TerminalRun runOnTerminal(const std::vector<std::string>& arguments) {
    TerminalRun run;
    struct winsize size {};
    // The width matters: the test below builds its expected lines for the same 60 columns.
    size.ws_col = 60;
    size.ws_row = 24;
    int master = -1;
    // The child gets the pseudo-terminal as its standard input, output and error, so both output
    // streams arrive mixed in master.
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        return run;
    }
    if (child == 0) {
        std::vector<char*> argv;
        // execv wants pointers to non-const characters but does not change them. The strings
        // belong to arguments and stay valid until the call.
        argv.push_back(const_cast<char*>(TOLVASK_CLI_PATH));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(TOLVASK_CLI_PATH, argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    char buffer[4096];
    for (;;) {
        // The output is read to its end before waitpid: a terminal buffers a limited amount, and a
        // program blocked on a full buffer would never exit.
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            break;  // EIO once the program has closed its side
        }
        run.screen.append(buffer, static_cast<std::size_t>(n));
    }
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(cli_export, DrawsAProgressLineOnATerminal) {
    TempDir dir;
    std::string path = dir.write("game.swf", sharedNameSwf());
    TerminalRun run = runOnTerminal({"export", path, "-o", dir.path() + "/src"});
    EXPECT_EQ(run.status, 0);
    // The number is that of the classes done so far, so the first line says 0 of 2 while app.Main
    // is being written.
    EXPECT_NE(run.screen.find(progressLine(0, 2, "app.Main", 60)), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find(progressLine(1, 2, "Top", 60)), std::string::npos) << run.screen;
    // The line is erased before the count (the terminal turns "\n" into "\r\n").
    EXPECT_NE(run.screen.find(std::string(kClearProgressLine) + "2 classes written, 0 failed\r\n"), std::string::npos)
        << run.screen;
}

TEST(cli_progress_line, FitsTheTerminalWidth) {
    // One of four done fills a quarter of the eight cells, which is two. The line starts with a
    // carriage return to draw over the one before, and ends with the sequence that erases what is
    // left of it.
    EXPECT_EQ(progressLine(1, 4, "app.Main", 80, 8), "\r[##------] 1/4 app.Main\x1b[K");
    // A total of zero must not lead to a division by it: the bar is shown full. With an empty name
    // there is no space after the count.
    EXPECT_EQ(progressLine(0, 0, "", 80, 4), "\r[####] 0/0\x1b[K");
    std::string longName(200, 'n');
    // At 10 columns not even the bar fits; at 30 and 60 the long name has to be shortened.
    for (std::size_t columns : {10u, 30u, 60u}) {
        SCOPED_TRACE(columns);
        std::string line = progressLine(3, 9, longName, columns, 8);
        std::string shown = line.substr(1, line.size() - 4);  // without "\r" and "\x1b[K"
        // Staying below the full width leaves the last column free, so the line does not wrap and
        // the carriage return can still reach its start.
        EXPECT_LT(shown.size(), columns);
        // Three of nine is 2.67 of eight cells, rounded down to two. At 10 columns nine characters
        // remain, and the bar loses its closing bracket.
        EXPECT_EQ(shown.substr(0, 10), std::string("[##------]").substr(0, std::min<std::size_t>(10, columns - 1)));
    }
}

}  // namespace
}  // namespace tolvask
