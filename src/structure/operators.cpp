/*
 * Builds the text of expressions from the texts of their operands, deciding from the characters
 * alone which pieces need parentheses. The two operator handlers pop their operands from the
 * body's expression stack, pick a pattern by opcode and push the joined text with its result type.
 * The format functions wrap by wrapOperand, which goes by blanks first; operandAt and receiverText
 * serve the logical operators and member access. The scanners share endOfStringLiteral, so
 * brackets and operators inside double-quoted literals do not count, and a literal that never ends
 * is answered on the side of more parentheses.
 */
#include "structure/operators.h"

#include <algorithm>
#include <cctype>

#include "abc/abc_file.h"
#include "abc/constant_pool.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// The index just past the string literal that starts at `start` (a double
// quote), or npos when it does not end.
std::size_t endOfStringLiteral(const std::string& text, std::size_t start) {
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // The character after a backslash is skipped with it, so an escaped quote does not end
            // the literal, while a quote after an escaped backslash does.
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Whether the "(" at 0 is closed by the text's last character and not before.
bool isOneGroup(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            std::size_t end = endOfStringLiteral(text, i);
            if (end == std::string::npos) {
                return false;
            }
            // The loop's own step then lands on the first character after the literal.
            i = end - 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                // "(a) + (b)" is back at depth 0 on its third character, before the end, so it is
                // not one group and still needs wrapping.
                return i + 1 == text.size();
            }
        }
    }
    return false;
}

// A chain of names, member accesses, calls and indexes that holds an E4X
// filter (`x.item.(@id == "1").name`): its blanks all stand inside brackets,
// so it binds as tightly as a name does. Only a filter puts ".(" in a text.
bool isFilterChain(const std::string& text) {
    // typeof begins with a letter but is an operator, so such a text must not pass for a chain of
    // names.
    if (text.empty() || text.starts_with("typeof(")) {
        return false;
    }
    // isalpha is undefined for negative values, which a byte outside ASCII would be where char is
    // signed.
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (!std::isalpha(first) && first != '_' && first != '$' && first != '@' && first != '(') {
        return false;
    }
    int depth = 0;
    bool filter = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            std::size_t end = endOfStringLiteral(text, i);
            if (end == std::string::npos) {
                return false;
            }
            i = end - 1;
        } else if (c == '(' || c == '[') {
            // Only a ".(" outside all brackets counts. In "f(x.(a == b))" the filter belongs to
            // the argument and says nothing of the outer text.
            filter = filter || (depth == 0 && c == '(' && i > 0 && text[i - 1] == '.');
            ++depth;
        } else if (c == ')' || c == ']') {
            if (--depth < 0) {
                return false;
            }
        } else if (c == ' ' && depth == 0) {
            return false;
        }
    }
    return depth == 0 && filter;
}

struct OperatorRow {
    std::uint8_t opcode;
    const char* pattern;
};

// The patterns go through fillTemplate, so the remainder operator is written "%%" to come out as
// one percent sign.
constexpr OperatorRow kArithmetic[] = {
    {0xA0, "%s + %s"},  {0xA1, "%s - %s"},  {0xA2, "%s * %s"},   {0xA3, "%s / %s"},
    {0xA4, "%s %% %s"}, {0xA5, "%s << %s"}, {0xA6, "%s >> %s"},  {0xA7, "%s >>> %s"},
    {0xA8, "%s & %s"},  {0xA9, "%s | %s"},  {0xAA, "%s ^ %s"},
    // add_i, subtract_i, multiply_i: the same operators on ints.
    {0xC5, "%s + %s"},  {0xC6, "%s - %s"},  {0xC7, "%s * %s"},
};

constexpr OperatorRow kComparison[] = {
    {0xAB, "%s == %s"}, {0xAC, "%s === %s"}, {0xAD, "%s < %s"},          {0xAE, "%s <= %s"},
    {0xAF, "%s > %s"},  {0xB0, "%s >= %s"},  {0xB1, "%s instanceof %s"}, {0xB3, "%s is %s"},
};

// The negation of each comparison that has one, and whether it holds for
// every value or only between integers.
struct InverseRow {
    std::uint8_t opcode;
    const char* pattern;
    bool exactForAnyValue;
};

// instanceof and is have no row, since no single operator negates them; negatedComparison puts
// "!(...)" round those.
constexpr InverseRow kInverses[] = {
    {0xAB, "%s != %s", true},  {0xAC, "%s !== %s", true}, {0xAD, "%s >= %s", false},
    {0xAE, "%s > %s", false},  {0xAF, "%s <= %s", false}, {0xB0, "%s < %s", false},
};

// Type 0 means no known type. Without the first test, an item of type 0 would match an intType or
// uintType that is itself 0.
bool isInteger(const BodyState& state, const ExprItem& item) {
    return item.type != 0 && (item.type == state.abc.intType || item.type == state.abc.uintType);
}

template <std::size_t N>
const char* patternOf(const OperatorRow (&rows)[N], std::uint8_t opcode) {
    for (const OperatorRow& row : rows) {
        if (row.opcode == opcode) {
            return row.pattern;
        }
    }
    // An opcode without a row still prints both operands, with a blank between them.
    return "%s %s";
}

}  // namespace

// The blank is the first test because the operator patterns put blanks round a binary operator:
// "a.b(c)" and "-x" pass at once, while "a + b" goes on to the finer checks. Past that test the
// text holds a blank and so is not empty, which the reads of text[0] below rely on.
bool isSingleOperand(const std::string& text) {
    if (text.find(' ') == std::string::npos) {
        return true;
    }
    if (isFilterChain(text)) {
        return true;
    }
    if (text[0] == '(') {
        return isOneGroup(text);
    }
    bool prefixOperator = text[0] == '-' || text[0] == '+' || text[0] == '!' || text[0] == '~';
    if (prefixOperator && text.size() > 1 && text[1] == '(') {
        return isOneGroup(text.substr(1));  // "-(a + b)" binds as one operand
    }
    if (text[0] == '"') {
        return endOfStringLiteral(text, 0) == text.size();
    }
    return false;
}

std::string wrapOperand(const std::string& text) { return isSingleOperand(text) ? text : "(" + text + ")"; }

// A "?", a comma or an assignment ends the scan, since nothing binds looser. "||" replaces an "&&"
// found earlier, but "&&" is recorded only over Tight, so "a && b || c" and "a || b && c" both
// give LogicalOr.
Binding loosestBinding(const std::string& text) {
    Binding loosest = Binding::Tight;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = endOfStringLiteral(text, i);
            if (end == std::string::npos) {
                return Binding::Loosest;  // unreadable: parentheses are never wrong
            }
            i = end - 1;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (depth != 0) {
            continue;
        } else if (c == '?' || c == ',') {
            return Binding::Loosest;
        } else if (c == '=') {
            // "=", "+=", "<<=", ... but not "==", "!=", "<=", ">=".
            const char before = i > 0 ? text[i - 1] : ' ';
            const char after = i + 1 < text.size() ? text[i + 1] : ' ';
            // In "a <= b" a blank stands two characters before the "=", so it is a comparison; in
            // "a <<= b" another "<" stands there, so it is an assignment. The second "=" of "=="
            // is recognised by the first one before it.
            const bool comparison = after == '=' || before == '=' || before == '!' ||
                                    ((before == '<' || before == '>') && (i < 2 || text[i - 2] == ' '));
            if (!comparison) {
                return Binding::Loosest;
            }
        } else if (c == '|' && i + 1 < text.size() && text[i + 1] == '|') {
            loosest = Binding::LogicalOr;
            ++i;
        } else if (c == '&' && i + 1 < text.size() && text[i + 1] == '&' && loosest == Binding::Tight) {
            loosest = Binding::LogicalAnd;
            ++i;
        }
    }
    return loosest;
}

// Relies on Binding being declared from tightest to loosest. At level LogicalAnd, "a || b" gets
// parentheses, while "a && b" and "a == b" stay bare.
std::string operandAt(const std::string& text, Binding level) {
    return static_cast<int>(loosestBinding(text)) > static_cast<int>(level) ? "(" + text + ")" : text;
}

namespace {

// Texts that bind looser than the "." or "[" after them: "255.toString()"
// does not parse (the dot is read as the number's), "-255.toString(2)" and
// "typeof(x).length" apply their operator to the member instead, and
// "n++.toString()" is no member access at all.
bool bindsLooserThanMember(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    char first = text[0];
    bool number = (first >= '0' && first <= '9') || first == '.';
    bool prefixOperator = first == '-' || first == '+' || first == '!' || first == '~';
    bool postfixStep = text.ends_with("++") || text.ends_with("--");
    return number || prefixOperator || postfixStep || text.starts_with("typeof") || text.starts_with("void ");
}

}  // namespace

std::string receiverText(const std::string& text) {
    if (!text.empty() && text[0] == '{') {
        return "(" + text + ")";  // an object literal would read as a block
    }
    // Covers only texts that wrapOperand would leave bare; "-a + b" is no single operand and gets
    // its one pair of parentheses from the call below.
    if (isSingleOperand(text) && bindsLooserThanMember(text)) {
        return "(" + text + ")";
    }
    return wrapOperand(text);
}

// Arguments are copied in without being scanned, so a "%s" inside an operand's text cannot take
// the next argument. A "%s" beyond the last argument vanishes, and a "%" before any other
// character, or at the end of the pattern, is kept as it is.
std::string fillTemplate(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                if (next != arguments.end()) {
                    out += *next++;
                }
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string formatOne(std::string_view pattern, const ExprItem& item) {
    return fillTemplate(pattern, {wrapOperand(item.text)});
}

std::string formatTwo(std::string_view pattern, const ExprItem& left, const ExprItem& right) {
    return formatTwoTexts(pattern, left.text, right.text);
}

std::string formatTwoTexts(std::string_view pattern, const std::string& left, const std::string& right) {
    // The views refer to temporary strings, which live until the end of this full expression and
    // so outlast the call.
    return fillTemplate(pattern, {wrapOperand(left), wrapOperand(right)});
}

std::string argumentList(BodyState& state, std::uint32_t count, bool parenthesised) {
    // A count larger than the stack is cut to its depth. With three items and a count of 2, the
    // loop starts at index 1 and the deepest item stays.
    std::size_t taken = std::min<std::size_t>(count, state.exprStack.size());
    std::string out = parenthesised ? "(" : "";
    const std::size_t first = state.exprStack.size() - taken;
    for (std::size_t i = first; i < state.exprStack.size() && out.size() <= kMaxTextLength; ++i) {
        if (i > first) {
            out += ", ";
        }
        out += state.exprStack[i]->text;
    }
    if (parenthesised) {
        out += ')';
    }
    // All the taken items come off, even when the loop stopped early at kMaxTextLength; otherwise
    // later instructions would find leftover arguments on the stack.
    state.exprStack.resize(state.exprStack.size() - taken);
    return out;
}

ExprItem* popRuntimeName(BodyState& state, std::uint8_t multinameKind) {
    if (multinameKind == MultinameKind::MultinameL || multinameKind == MultinameKind::MultinameLA) {
        return state.pop();
    }
    return nullptr;
}

void applyArithmeticOperator(BodyState& state, const Instruction& instruction) {
    // The right operand was pushed last, so it comes off first; swapping these two pops would turn
    // "a - b" into "b - a".
    ExprItem* right = state.pop();
    ExprItem* left = state.pop();
    // A number's type carries over from the right side; any other type (a
    // class's name read alone, say) says nothing of the result.
    const AbcFile& abc = state.abc;
    const std::uint32_t rightType = right->type;
    std::uint32_t type =
        rightType != 0 && (rightType == abc.intType || rightType == abc.uintType || rightType == abc.numberType)
            ? rightType
            : 0;
    // Joining with a string makes a string, whichever side it stands on.
    std::uint32_t stringType = state.abc.stringType;
    // A string on the left and an int on the right first take the int type above; this test then
    // replaces it with the string type.
    if (instruction.opcode == 0xA0 && stringType != 0 && (left->type == stringType || right->type == stringType)) {
        type = stringType;
    }
    // The int forms yield int whatever their operands are, so this step comes last and overrides
    // the choices above.
    if (instruction.opcode >= 0xC5 && instruction.opcode <= 0xC7) {
        type = state.abc.intType;
    }
    state.push(state.make(type, formatTwo(patternOf(kArithmetic, instruction.opcode), *left, *right)));
}

std::string comparisonText(std::uint8_t opcode, const ExprItem& left, const ExprItem& right) {
    return formatTwo(patternOf(kComparison, opcode), left, right);
}

std::string negatedComparison(const BodyState& state, std::uint8_t opcode, const ExprItem& left,
                              const ExprItem& right) {
    for (const InverseRow& row : kInverses) {
        if (row.opcode == opcode && (row.exactForAnyValue || (isInteger(state, left) && isInteger(state, right)))) {
            return formatTwo(row.pattern, left, right);
        }
    }
    return "!(" + comparisonText(opcode, left, right) + ")";
}

void applyComparisonOperator(BodyState& state, const Instruction& instruction) {
    ExprItem* right = state.pop();
    ExprItem* left = state.pop();
    std::string text = comparisonText(instruction.opcode, *left, *right);
    // "a && !(b == c)": the not that follows joins the prefix to its own value.
    constexpr int kNot = 0x96;
    // The byte just after this instruction is the next opcode. When it is a not, the prefix stays
    // in the state for that instruction to use.
    const bool negatedNext = state.codeByte(std::int64_t{instruction.offset} + instruction.length) == kNot;
    std::string negated;
    // Using the prefix also clears it, or the next comparison would get it again. The joined text
    // gets no negation: inverting "b == c" alone does not negate "a && b == c".
    if (!state.conditionPrefix.empty() && !negatedNext) {
        text = state.conditionPrefix + text;
        state.conditionPrefix.clear();
    } else {
        negated = negatedComparison(state, instruction.opcode, *left, *right);
    }
    ExprItem* result = state.make(state.abc.booleanType, std::move(text));
    // A negation that starts with "!" is not kept, be it "!(a < b)" or one whose left operand is
    // "!a". negatedOf records the exact text that negatedText negates; it is copied from the item
    // because text has been moved from.
    if (!negated.empty() && negated[0] != '!') {
        result->negatedOf = result->text;
        result->negatedText = std::move(negated);
    }
    state.push(result);
}

}  // namespace tolvask
