// XML literals: esc_xelem and esc_xattr, the joins of a literal's string, and
// the construct that makes the XML or XMLList of it.
#include "engine/xml_literals.h"

#include "abc/abc_file.h"
#include "engine/handlers.h"
#include "engine/opcodes.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// The bytes a string literal as quoteString writes it stands for; false when
// the text is no such literal, or holds a byte no XML literal can hold.
bool literalContent(const std::string& quoted, std::string& out) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        return false;
    }
    out.clear();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i + 1 >= quoted.size()) {
            return false;
        }
        switch (quoted[i]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;  // \b, \f, \xHH: control bytes
        }
    }
    return true;
}

// A constant string's part of a literal: its text, which must hold no brace
// (a brace in a literal starts an expression). The quotes tell a string: a
// block that names no String type has its constants untyped.
bool constantPart(const ExprItem& item, XmlMarkup& part) {
    if (!item.isConstant || !literalContent(item.text, part.text)) {
        return false;
    }
    part.literal = part.text.find_first_of("{}") == std::string::npos;
    return true;
}

// Where an expression the compiler did not escape may stand in a literal: a
// tag's name (after "<" or "</") or an attribute's name (after a blank inside a tag).
bool namePosition(const std::string& markup) {
    if (markup.ends_with('<') || markup.ends_with("</")) {
        return true;
    }
    std::size_t open = markup.rfind('<');
    std::size_t close = markup.rfind('>');
    bool insideTag = open != std::string::npos && (close == std::string::npos || close < open);
    return insideTag && !markup.empty() && (markup.back() == ' ' || markup.back() == '\n' || markup.back() == '\t');
}

// `right` joined to the literal `left` is being made of.
XmlMarkup join(const XmlMarkup& left, const XmlMarkup& right) {
    XmlMarkup joined;
    joined.literal = left.literal && right.literal;
    joined.text = left.text;
    std::string rightText = right.text;
    if (right.attributeValue) {
        char quote = joined.text.empty() ? '\0' : joined.text.back();
        if (quote == '"' || quote == '\'') {
            joined.text.pop_back();
            joined.openQuote = quote;
        } else {
            joined.literal = false;
        }
    } else {
        if (left.openQuote != 0) {
            if (!rightText.empty() && rightText.front() == left.openQuote) {
                rightText.erase(0, 1);
            } else {
                joined.literal = false;
            }
        }
        joined.openQuote = right.openQuote;
    }
    joined.text += rightText;
    if (joined.text.size() > kMaxTextLength) {
        joined.text.clear();
        joined.literal = false;
    }
    return joined;
}

}  // namespace

void showXmlLiteral(BodyState& state, ExprItem* constructed, const ExprItem& constructor, const ExprItem* argument) {
    bool list = constructor.text == "XMLList";
    if (!argument || (constructor.text != "XML" && !list)) {
        return;
    }
    XmlMarkup markup;
    auto found = state.xmlMarkup.find(argument);
    if (found != state.xmlMarkup.end()) {
        markup = found->second;
    } else if (!constantPart(*argument, markup)) {
        return;
    }
    const std::string& text = markup.text;
    bool element = text.size() >= 2 && text.front() == '<' && text.back() == '>';
    if (!markup.literal || markup.openQuote != 0 || (!element && !(list && text.empty()))) {
        return;
    }
    constructed->text = list ? "<>" + text + "</>" : text;
}

namespace handlers {

// The escaped value is the expression a literal holds in braces.
void escapeXml(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    ExprItem* escaped = state.context.itemPool.clone(*value);
    escaped->type = state.abc.stringType;
    escaped->isConstant = false;
    XmlMarkup part;
    part.text = "{" + value->text + "}";
    part.attributeValue = instruction.opcode == kEscapeAttribute;
    state.xmlMarkup[escaped] = std::move(part);
    state.push(escaped);
}

// add, and the markup of a literal's string when it joins one.
void add(BodyState& state, const Instruction& instruction) {
    const std::size_t depth = state.exprStack.size();
    XmlMarkup left;
    XmlMarkup right;
    bool joins = false;
    if (depth >= 2) {
        const ExprItem& leftItem = *state.exprStack[depth - 2];
        const ExprItem& rightItem = *state.exprStack[depth - 1];
        auto leftFound = state.xmlMarkup.find(&leftItem);
        if (leftFound != state.xmlMarkup.end()) {
            left = leftFound->second;
            joins = true;
        } else {
            // An element's markup starts with "<"; a list's with "" joined to its elements.
            joins = constantPart(leftItem, left) && (left.text.empty() || left.text.starts_with('<'));
        }
        if (joins) {
            auto rightFound = state.xmlMarkup.find(&rightItem);
            if (rightFound != state.xmlMarkup.end()) {
                right = rightFound->second;
            } else if (!constantPart(rightItem, right)) {
                right.text = "{" + rightItem.text + "}";
                right.literal = namePosition(left.text);
            }
        }
    }
    applyArithmeticOperator(state, instruction);
    if (joins && !state.exprStack.empty()) {
        state.xmlMarkup[state.exprStack.back()] = join(left, right);
    }
}

}  // namespace handlers
}  // namespace tolvask
