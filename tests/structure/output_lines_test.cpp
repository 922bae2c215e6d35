// The line list: classification on append, insertion, the line before the
// last, removal, and the text the writers make of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure/output_lines.h"

namespace tolvask {
namespace {

// Takes the texts alone, so that one comparison covers content and order and a failure prints both
// lists. Indent and kind have to be checked separately.
std::vector<std::string> texts(const LineList& lines) {
    std::vector<std::string> out;
    for (const OutputLine& line : lines.lines()) {
        out.push_back(line.text);
    }
    return out;
}

// Only the first characters count, at position 0 and in lower case: " if(a)", "If(a)" and "else
// if(a)" are all Plain. IfHeader is thus no proof of an if statement, and code that needs one must
// look further into the text.
TEST(structure_OutputLines, AppendedLinesAreClassifiedByHowTheyBegin) {
    struct Row {
        const char* text;
        LineKind kind;
    };
    const Row rows[] = {
        {"if(a < b)", LineKind::IfHeader},
        {"ifCount = 1;", LineKind::IfHeader},  // a plain prefix test, nothing more
        {"if", LineKind::IfHeader},
        {"while(true)", LineKind::WhileHeader},
        {"while(i < n);", LineKind::WhileHeader},
        {"whileLoops++;", LineKind::WhileHeader},
        {"while", LineKind::WhileHeader},
        {"whil", LineKind::Plain},
        {"i", LineKind::Plain},
        {"", LineKind::Plain},
        {"}", LineKind::Plain},
        {" if(a)", LineKind::Plain},
        {"If(a)", LineKind::Plain},
        {"else if(a)", LineKind::Plain},
        {"var x:int = 1;", LineKind::Plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        LineList lines;
        lines.appendLine(2, row.text);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.lines()[0].kind, row.kind);
        EXPECT_EQ(lines.lines()[0].indent, 2);
        EXPECT_EQ(lines.lines()[0].text, row.text);
    }
}

TEST(structure_OutputLines, BracesArePlainLines) {
    LineList lines;
    lines.appendBrace(3, true);
    lines.appendBrace(1, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.lines()[0].text, "{");
    EXPECT_EQ(lines.lines()[0].indent, 3);
    EXPECT_EQ(lines.lines()[0].kind, LineKind::Plain);
    EXPECT_EQ(lines.lines()[1].text, "}");
    EXPECT_EQ(lines.lines()[1].indent, 1);
    EXPECT_EQ(lines.lines()[1].kind, LineKind::Plain);
}

// A position equal to the size appends and 0 puts the line in front. Lines from the position on
// move back by one, so an index kept from before the call may point to another line.
TEST(structure_OutputLines, InsertedLinesGoToTheirPositionAndAreNeverClassified) {
    LineList lines;
    lines.appendLine(0, "L1");
    lines.appendLine(0, "L2");
    lines.insertLine(2, 0, "L3");
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"L1", "L2", "L3"}));
    lines.insertLine(0, 1, "if(x)");
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"if(x)", "L1", "L2", "L3"}));
    // appendLine would have made "if(x)" an IfHeader. An inserted header stays Plain, so
    // lineBeforeLastIs does not find it by a header kind.
    EXPECT_EQ(lines.lines()[0].kind, LineKind::Plain);
    EXPECT_EQ(lines.lines()[0].indent, 1);
    lines.insertLine(2, 0, "while(y)");
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"if(x)", "L1", "while(y)", "L2", "L3"}));
    EXPECT_EQ(lines.lines()[2].kind, LineKind::Plain);
}

TEST(structure_OutputLines, InsertingIntoAnEmptyListAppends) {
    LineList lines;
    lines.insertLine(0, 0, "only");
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"only"}));
}

// Once a header and its opening brace are appended, the header is the line before the last. It can
// then be recognised by its kind, read, and taken back with two removals.
TEST(structure_OutputLines, TheLineBeforeTheLastIsAskedAndHandedBack) {
    LineList lines;
    lines.appendLine(0, "class Main");
    lines.appendLine(1, "x = 1;");
    lines.appendLine(2, "while(true)");
    lines.appendBrace(2, true);
    // Filled in on a match; the argument may be left out, as in the calls that only ask. After the
    // removals the line is asked for again instead of using the earlier pointer.
    const OutputLine* line = nullptr;
    EXPECT_TRUE(lines.lineBeforeLastIs(LineKind::WhileHeader, &line));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "while(true)");
    EXPECT_FALSE(lines.lineBeforeLastIs(LineKind::IfHeader));
    EXPECT_FALSE(lines.lineBeforeLastIs(LineKind::Plain));

    // The first removal takes the brace, the second the header, which leaves "class Main" before
    // the last line.
    lines.removeLastLine();
    lines.removeLastLine();
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"class Main", "x = 1;"}));
    EXPECT_TRUE(lines.lineBeforeLastIs(LineKind::Plain, &line));
    EXPECT_EQ(line->text, "class Main");
}

// A loop's header is completed once its body is printed: the text changes,
// the line keeps its place, indent and kind.
TEST(structure_OutputLines, ALineGetsANewTextInItsPlace) {
    LineList lines;
    lines.appendLine(1, "for(;i < n;)");
    lines.appendBrace(1, true);
    lines.setText(0, "for(;i < n;i++)");
    // The list has two lines, so index 5 changes nothing and adds no line.
    lines.setText(5, "past the end");
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"for(;i < n;i++)", "{"}));
    EXPECT_EQ(lines.lines()[0].indent, 1);
    EXPECT_EQ(lines.lines()[0].kind, LineKind::Plain);
}

// The question needs at least two lines: with "if(a)" alone the answer is false although the kind
// matches.
TEST(structure_OutputLines, ShortListsAndEmptyRemovalAreHarmless) {
    LineList lines;
    EXPECT_FALSE(lines.lineBeforeLastIs(LineKind::Plain));
    lines.removeLastLine();
    EXPECT_TRUE(lines.empty());
    lines.appendLine(0, "if(a)");
    EXPECT_FALSE(lines.lineBeforeLastIs(LineKind::IfHeader));
}

// Each indent level is one tab, but an empty line gets none: indent 3 with no text gives just the
// line end. The last line is ended too.
TEST(structure_OutputLines, WritingIndentsNonEmptyLinesAndEndsEveryLineWithCrLf) {
    LineList lines;
    lines.appendLine(1, "first");
    lines.appendLine(3, "");
    lines.appendLine(0, "}");
    EXPECT_EQ(writeLines(lines), "\tfirst\r\n\r\n}\r\n");
}

TEST(structure_OutputLines, WritingNothingGivesNothing) { EXPECT_EQ(writeLines(LineList()), ""); }

// The indent must not be capped or kept in a byte, where 300 would wrap to 44.
TEST(structure_OutputLines, DeepIndentsAreWrittenInFull) {
    LineList lines;
    lines.appendLine(300, "x");
    EXPECT_EQ(writeLines(lines), std::string(300, '\t') + "x\r\n");
}

TEST(structure_OutputLines, TextsAreStoredAsGiven) {
    LineList lines;
    // The length is needed: built from the literal alone, the string would stop at the zero byte
    // and hold only "a". The writer must likewise go by the stored length.
    std::string withNul("a\0b", 3);
    lines.appendLine(0, withNul);
    lines.appendLine(0, "  padded  ");
    EXPECT_EQ(lines.lines()[0].text, withNul);
    EXPECT_EQ(lines.lines()[1].text, "  padded  ");
    EXPECT_EQ(writeLines(lines), withNul + "\r\n  padded  \r\n");
}

// An else that holds one if statement, its own else parts included, is
// printed "else if": the if joins the else's line, its lines one level out.
TEST(structure_OutputLines, AnElseHoldingOneIfJoinsIt) {
    struct Line {
        int indent;
        const char* text;
    };
    struct Row {
        const char* what;
        std::vector<Line> lines;  // from the "else"; its closing brace not yet printed
        std::vector<Line> joined;  // empty: nothing changes
    };
    // In the first row the else's opening brace goes, "if(b)" joins the else's line and the rest
    // moves one level out, so six lines become four. The if's closing brace, now at indent 1, ends
    // the whole, and a further brace for the else would be one too many. Else parts at the if's
    // level move along with it; another statement at that level, before or after, prevents the
    // join.
    const Row rows[] = {
        {"an if", {{1, "else"}, {1, "{"}, {2, "if(b)"}, {2, "{"}, {3, "f();"}, {2, "}"}},
         {{1, "else if(b)"}, {1, "{"}, {2, "f();"}, {1, "}"}}},
        {"an if with its else",
         {{1, "else"}, {1, "{"}, {2, "if(b)"}, {2, "{"}, {3, "f();"}, {2, "}"}, {2, "else"}, {2, "{"}, {3, "g();"},
          {2, "}"}},
         {{1, "else if(b)"}, {1, "{"}, {2, "f();"}, {1, "}"}, {1, "else"}, {1, "{"}, {2, "g();"}, {1, "}"}}},
        {"an if with an else-if joined already",
         {{1, "else"}, {1, "{"}, {2, "if(b)"}, {2, "{"}, {2, "}"}, {2, "else if(c)"}, {2, "{"}, {2, "}"}},
         {{1, "else if(b)"}, {1, "{"}, {1, "}"}, {1, "else if(c)"}, {1, "{"}, {1, "}"}}},
        {"a statement after the if", {{1, "else"}, {1, "{"}, {2, "if(b)"}, {2, "{"}, {2, "}"}, {2, "g();"}}, {}},
        {"a statement before the if", {{1, "else"}, {1, "{"}, {2, "g();"}, {2, "if(b)"}, {2, "{"}, {2, "}"}}, {}},
        {"two ifs", {{1, "else"}, {1, "{"}, {2, "if(b)"}, {2, "{"}, {2, "}"}, {2, "if(c)"}, {2, "{"}, {2, "}"}}, {}},
        {"a name that begins with if", {{1, "else"}, {1, "{"}, {2, "ifCount = 1;"}}, {}},
        {"no else", {{1, "f();"}, {1, "{"}, {2, "if(b)"}, {2, "{"}, {2, "}"}}, {}},
        {"too short", {{1, "else"}, {1, "{"}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LineList lines;
        // A line in front puts the else at index 1, which shows that joinElseIf goes by the index
        // it is given and leaves earlier lines alone.
        lines.appendLine(0, "g();");
        for (const Line& line : row.lines) {
            lines.appendLine(line.indent, line.text);
        }
        // A refused join must leave the list untouched, so the expected lines are then the ones
        // put in.
        const std::vector<Line>& expected = row.joined.empty() ? row.lines : row.joined;
        EXPECT_EQ(lines.joinElseIf(1), !row.joined.empty());
        // The added 1 is the line in front. The test has to stop here on a wrong size, because the
        // loop would otherwise read past the end of the list.
        ASSERT_EQ(lines.size(), expected.size() + 1);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(lines.lines()[i + 1].indent, expected[i].indent) << i;
            EXPECT_EQ(lines.lines()[i + 1].text, expected[i].text) << i;
        }
    }
}

}  // namespace
}  // namespace tolvask
