// The check of a printed body's text: lines that say the pass found no
// structure, text that would not compile (a break outside any loop, a do
// loop without its test, an else or catch after no if or try) and
// statements after a jump out of their block fail it; structured text passes.
#include "engine/body_check.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "flow_code.h"
#include "structure/output_lines.h"

namespace tolvask {
namespace {

using namespace testing;

// Each row is a body's text and whether the check should reject it. Rows that pass stand beside
// similar ones that fail, such as a break in a switch and a continue in one, so a check that is
// too strict shows up as well.
TEST(engine_BodyCheck, TextThatCannotSayWhatTheCodeDoesFails) {
    struct Row {
        const char* what;
        std::vector<std::string> lines;
        bool fails;
    };
    const Row rows[] = {
        {"a loop with a break", {"while(param1)", "{", "break;", "}"}, false},
        {"a break in a switch", {"switch(param1)", "{", "case 1:", "break;", "}"}, false},
        {"a break outside any loop", {"if(param1)", "{", "break;", "}"}, true},
        {"a continue in a switch outside any loop", {"switch(param1)", "{", "default:", "continue;", "}"}, true},
        {"a break in a function inside a loop",
         {"while(param1)", "{", "var f:Function = function():void", "{", "break;", "}", "}"},
         true},
        {"a do loop with its test", {"do", "{", "trace(1);", "}", "while(param1);"}, false},
        {"a do loop without its test", {"do", "{", "trace(1);", "}", "trace(2);"}, true},
        {"a do loop ending the body without its test", {"do", "{", "do", "{", "}", "while(x);", "}"}, true},
        {"a statement after a break in its block", {"while(param1)", "{", "break;", "trace(1);", "}"}, true},
        {"a case after a break", {"switch(param1)", "{", "case 1:", "break;", "case 2:", "break;", "}"}, false},
        {"a dead jump after a return", {"while(param1)", "{", "return;", "continue;", "}"}, false},
        {"else after an if", {"if(param1)", "{", "}", "else", "{", "}"}, false},
        {"else after an else", {"if(param1)", "{", "}", "else", "{", "}", "else", "{", "}"}, true},
        {"catch and finally after a try", {"try", "{", "}", "catch(e:*)", "{", "}", "finally", "{", "}"}, false},
        {"a try with nothing after it", {"try", "{", "trace(1);", "}", "trace(2);"}, true},
        {"catch after an if", {"if(param1)", "{", "}", "catch(e:*)", "{", "}"}, true},
        {"a function value closes its block",
         {"var f:Function = function()", "{", "};", "do", "{", "}", "while(x);"},
         false},
        {"a jump past its loop", {"// TODO: the jump at offset 9 goes to offset 30, past the end of its loop"}, true},
    };
    // The code is a single return, the same for each row, so the outcome depends on the text
    // alone.
    FlowCode f;
    f.put(Code().returnvoid());
    const Code code = f.code();
    const FlowGraph graph = buildFlowGraph(std::span<const std::uint8_t>(code.bytes().data(), code.bytes().size()), {});
    // Marks each byte of the code as decoded, so undecoded code cannot be the reason for a
    // failure.
    const std::vector<bool> decoded(code.bytes().size(), true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LineList lines;
        // This line stands before the body, as a header would in a real file.
        lines.appendLine(0, "trace(0);");
        for (const std::string& text : row.lines) {
            // The lines all have indentation 0, so blocks can only be told apart by their braces.
            lines.appendLine(0, text);
        }
        PrintedBody printed;
        // The record holds pointers, so the list and the decoded marks must live until the check
        // returns.
        printed.lines = &lines;
        // The body starts at index 1, which leaves the line added above out of it.
        printed.firstLine = 1;
        printed.decoded = &decoded;
        // A result with a value is a complaint and an empty one means the text passed; the wording
        // of the complaint is not compared.
        EXPECT_EQ(checkPrintedBody(graph, printed).has_value(), row.fails);
    }
}

}  // namespace
}  // namespace tolvask
