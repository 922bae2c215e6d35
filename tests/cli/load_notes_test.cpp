// What tolvask-cli says about a file it read only in part.
#include <gtest/gtest.h>

#include "support/hostile_swf.h"
#include "support/temp_file.h"

namespace tolvask {
namespace {

using namespace testing;

// Runs the program through the shell with the arguments unquoted, so a path has to go through
// shellQuote before it gets here.
CommandResult cli(const std::string& arguments) {
    return runCommand(shellQuote(TOLVASK_CLI_PATH) + " " + arguments);
}

// One partly readable file and the exact text expected for it. The label also becomes the test's
// name, so it must be unique and made of characters that googletest accepts there.
struct NoteRow {
    const char* label;
    Bytes file;
    std::string output;     // the listing
    std::string errorText;  // after "PATH: note: "
};

// Googletest finds this function through the namespace of NoteRow, so the two must stay together.
// Without it a failure would print the row's raw contents, file bytes included.
void PrintTo(const NoteRow& row, std::ostream* out) { *out << row.label; }

// An odd size rounds down: 11 bytes give the first 5. The cast is there because iterator offsets
// are signed.
Bytes firstHalf(const Bytes& bytes) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

class cli_LoadNotes : public ::testing::TestWithParam<NoteRow> {};

// The notes go to standard error after the path; the listing is what was read,
// and the command succeeds.
TEST_P(cli_LoadNotes, ArePrintedOnStandardError) {
    const NoteRow& row = GetParam();
    TempDir dir;
    // The name must stay hostile.swf, as the expected listings start with it.
    std::string path = dir.write("hostile.swf", row.file);
    CommandResult result = cli("list " + shellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, row.output);
    // Comparing the whole text also proves that there is exactly one note.
    EXPECT_EQ(result.errorText, path + ": note: " + row.errorText + "\n");
}

// What was read before the damage stays listed: ZwsCutShort breaks off in tag 1, so tag 0 still
// shows its class Main, while CutShort breaks off inside tag 0 and keeps the DoABC item without
// classes. 0xFFFFFFFF is one byte less than 4096 MiB, so the 4097 MiB in the notes count more than
// that value alone.
INSTANTIATE_TEST_SUITE_P(
    Files, cli_LoadNotes,
    ::testing::Values(NoteRow{"CutShort", cutShortSwf(60), "hostile.swf\n  DoABC [cut]\n",
                              "the file is cut short: it ends inside tag 0 (code 82, 98 bytes)"},
                      NoteRow{"HugeDictionary", hugeDictionarySwf(0xFFFFFFFF), "hostile.swf\n",
                              "DefineBinaryData [7]: not read: dictionary too large (needs 4097 MiB, the limit "
                              "is 64 MiB)"},
                      NoteRow{"ZwsCutShort", firstHalf(zwsSwf(100000, 1 << 20)),
                              "hostile.swf\n  DoABC [zws]\n    Main\n",
                              "the file is cut short: it ends inside tag 1 (code 9, 100000 bytes) (the compressed "
                              "data ends early or is damaged)"},
                      NoteRow{"ZwsCutInsideItsHeader",
                              {'Z', 'W', 'S', 13, 0, 0, 0, 0, 1, 2, 3},
                              "hostile.swf\n",
                              "the file is cut short: the compressed data ends early or is damaged"},
                      NoteRow{"ZwsHugeDictionary", zwsSwf(100, 0xFFFFFFFF, 0xFFFFFFFF), "hostile.swf\n",
                              "the compressed data is not read: its dictionary is too large (needs 4097 MiB, the "
                              "limit is 64 MiB)"},
                      NoteRow{"DeepNesting", nestedChainSwf(18),
                              "hostile.swf\n" + [] {
                                  std::string lines;
                                  // Level 1 is indented by 2 spaces and level 16 by 32, the
                                  // deepest line listed for a chain built with 18.
                                  for (int level = 1; level <= 16; ++level) {
                                      lines += std::string(2 * level, ' ') + "DefineBinaryData [1]\n";
                                  }
                                  return lines;
                              }(),
                              [] {
                                  std::string text;
                                  // This loop goes one step further than the listing: the note
                                  // gives the path to the document that was not read, and that
                                  // 17th item has no line in the tree.
                                  for (int level = 1; level <= 17; ++level) {
                                      text += "DefineBinaryData [1]: ";
                                  }
                                  return text + "not read: documents nested deeper than 16 levels";
                              }()}),
    [](const auto& info) { return std::string(info.param.label); });

// A source with no end that is no SWF file gets its answer at once.
TEST(cli_LoadNotes, DevZeroIsNoSwfFile) {
    // The device never ends, so a program that read all its input before checking the signature
    // would hang here. The three zero bytes appear as \x00 in the message.
    CommandResult result = cli("list /dev/zero");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errorText,
              "/dev/zero: not a SWF file: signature \"\\x00\\x00\\x00\" (expected \"FWS\" or \"CWS\")\n");
}

}  // namespace
}  // namespace tolvask
