// The parts of a loop that stand in its header: the statements of its test,
// joined to the test by commas, and the update of a for loop.
#include <cctype>
#include <string_view>

#include "engine/control_flow.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

bool startsWithWord(const std::string& text, std::string_view word) {
    if (text.compare(0, word.size(), word) != 0) {
        return false;
    }
    if (text.size() == word.size()) {
        return true;
    }
    const char after = text[word.size()];
    return !(std::isalnum(static_cast<unsigned char>(after)) || after == '_' || after == '$');
}

// A statement that can stand as an operand of a comma: an expression
// followed by ";", on one line, that begins with no keyword.
bool isExpressionStatement(const std::string& text) {
    if (text.size() < 2 || text.back() != ';' || text.find('\n') != std::string::npos || text[0] == '/' ||
        text[0] == '{' || text[0] == '}') {
        return false;
    }
    constexpr std::string_view kKeywords[] = {"var",   "const", "return", "throw", "break", "continue",
                                              "if",    "else",  "while",  "for",   "switch", "do",
                                              "case",  "default", "try",  "catch", "finally", "with"};
    for (std::string_view keyword : kKeywords) {
        if (startsWithWord(text, keyword)) {
            return false;
        }
    }
    return true;
}

std::string withoutSemicolon(const std::string& text) { return text.substr(0, text.size() - 1); }

// "var i:int = v;" as a declaration alone ("var i:int;") and the store "i = v".
bool splitDeclaration(const std::string& text, std::string& declaration, std::string& store) {
    const std::size_t colon = text.find(':');
    const std::size_t equals = text.find(" = ");
    if (text.compare(0, 4, "var ") != 0 || colon == std::string::npos || equals == std::string::npos ||
        colon > equals || text.back() != ';') {
        return false;
    }
    declaration = text.substr(0, equals) + ";";
    store = text.substr(4, colon - 4) + " = " + withoutSemicolon(text.substr(equals + 3));
    return true;
}

}  // namespace

bool inLoopTest(const BodyState& state) {
    const ControlBlock& block = state.blockStack.back();
    return state.blockStack.size() > 1 && block.kind == BlockKind::While && !block.started;
}

void flushTestEffects(BodyState& state, ControlBlock& block, int indent) {
    for (std::string& text : block.testEffects) {
        state.emitAt(indent, std::move(text));
    }
    block.testEffects.clear();
}

std::string conditionWithEffects(BodyState& state, ControlBlock& block, const std::string& condition) {
    if (block.testEffects.empty()) {
        return condition;
    }
    // Declarations stay before the loop; their stores run with the test.
    std::string joined;
    const int indent = state.headerIndent();
    for (const std::string& text : block.testEffects) {
        std::string declaration;
        std::string store;
        if (splitDeclaration(text, declaration, store)) {
            state.emitAt(indent, std::move(declaration));
        } else if (isExpressionStatement(text)) {
            store = withoutSemicolon(text);
        } else {
            state.emitAt(indent, text);  // not an expression: it stays a statement of its own
            continue;
        }
        joined += store + ", ";
    }
    block.testEffects.clear();
    if (joined.empty()) {
        return condition;
    }
    std::string text = "(" + joined + condition + ")";
    boundText(text);
    return text;
}

void enterLoopUpdate(BodyState& state, std::uint32_t offset) {
    ControlBlock& block = state.innermost();
    if (block.kind == BlockKind::While && block.started && block.update != 0 && block.update == offset &&
        !block.inUpdate) {
        block.inUpdate = true;
        block.updateLinesFrom = state.context.currentLines->size();
    }
}

void finishLoopHeader(BodyState& state, ControlBlock& block) {
    if (block.update == 0) {
        return;
    }
    LineList& lines = *state.context.currentLines;
    std::string update;
    bool movable = block.inUpdate && block.updateLinesFrom <= lines.size();
    for (std::size_t at = block.updateLinesFrom; movable && at < lines.size(); ++at) {
        const std::string& text = lines.lines()[at].text;
        movable = isExpressionStatement(text);
        update += (update.empty() ? "" : ", ") + (movable ? withoutSemicolon(text) : std::string());
    }
    if (!movable) {
        // The update printed something no header can hold: the loop stays a
        // while loop with the update at the end of its body.
        lines.setText(block.headerLine, fillTemplate("while(%s)", {block.condition}));
        return;
    }
    while (lines.size() > block.updateLinesFrom) {
        lines.removeLastLine();
    }
    std::string header = fillTemplate("for(;%s;%s)", {block.condition, update});
    boundText(header);
    lines.setText(block.headerLine, std::move(header));
}

}  // namespace tolvask
