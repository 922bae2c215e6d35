// The bound on a class's text that stops the printers adding members.
#include "emitter/class_text_budget.h"

#include <gtest/gtest.h>

namespace tolvask {
namespace {

void appendLines(LineList& lines, int count) {
    for (int i = 0; i < count; ++i) {
        lines.appendLine(2, "var x:int;");  // 14 bytes written: two TABs, 10, CR LF
    }
}

TEST(emitter_class_text_budget, StopsOnceTheClassPassesTheBoundAndSaysSoOnce) {
    LineList lines;
    appendLines(lines, 3);
    ClassTextBudget budget(lines, 50);
    EXPECT_TRUE(budget.allowsMore(lines, 2));  // 42 bytes
    appendLines(lines, 1);
    EXPECT_FALSE(budget.allowsMore(lines, 2));  // 56 bytes
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.lines().back().text, kMembersLeftOutNote);
    EXPECT_EQ(lines.lines().back().indent, 2);
    EXPECT_FALSE(budget.allowsMore(lines, 2));
    EXPECT_EQ(lines.size(), 5u);

    // The next printer of the same class finds the class full and adds no second note.
    ClassTextBudget next(lines, 50);
    EXPECT_FALSE(next.allowsMore(lines, 2));
    EXPECT_EQ(lines.size(), 5u);
}

TEST(emitter_class_text_budget, LinesTakenBackAreNoProblem) {
    LineList lines;
    appendLines(lines, 3);
    ClassTextBudget budget(lines, 100);
    lines.removeLastLine();
    lines.removeLastLine();
    EXPECT_TRUE(budget.allowsMore(lines, 2));
    appendLines(lines, 4);
    EXPECT_TRUE(budget.allowsMore(lines, 2));
    appendLines(lines, 5);
    EXPECT_FALSE(budget.allowsMore(lines, 2));
}

}  // namespace
}  // namespace tolvask
