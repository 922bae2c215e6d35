#include "engine/vector_literals.h"

#include <charconv>

namespace tolvask {
namespace {

constexpr std::string_view kVectorApplication = "Vector.<";

// Past this much element text a literal shows its elements only once all are
// stored: writing the text again for every element would grow as its square.
constexpr std::size_t kEagerLiteralText = std::size_t{16} << 10;

// The length a Vector constructor is given: a whole number written as one.
bool wholeNumber(const ExprItem& item, std::uint32_t& number) {
    const std::string& text = item.text;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return item.isConstant && error == std::errc() && end == text.data() + text.size();
}

// The literal's text: exact at every step, the elements not stored yet being
// the defaults a Vector of the full length holds.
void showLiteral(ExprItem& item, const VectorLiteral& literal) {
    item.text = literal.elementsText + "]";
    if (literal.filled < literal.length) {
        item.text += ".concat(new Vector.<" + literal.typeText + ">(" + std::to_string(literal.length - literal.filled) +
                     "))";
    }
}

}  // namespace

void startVectorLiteral(BodyState& state, ExprItem* constructed, const std::string& constructorText,
                        const ExprItem* length) {
    std::uint32_t count = 0;
    if (!length || !wholeNumber(*length, count) || count == 0 || !constructorText.ends_with('>')) {
        return;
    }
    std::size_t at = constructorText.find(kVectorApplication);
    if (at == std::string::npos || (at > 0 && constructorText[at - 1] != '.')) {
        return;
    }
    VectorLiteral literal;
    std::size_t typeStart = at + kVectorApplication.size();
    literal.typeText = constructorText.substr(typeStart, constructorText.size() - 1 - typeStart);
    literal.length = count;
    literal.elementsText = "new <" + literal.typeText + ">[";
    state.vectorLiterals[constructed] = std::move(literal);
}

bool fillVectorLiteral(BodyState& state, ExprItem* object, const ExprItem* index, const ExprItem& value) {
    auto found = state.vectorLiterals.find(object);
    std::uint32_t position = 0;
    // The stores of a literal go to a copy: the vector itself waits beneath.
    if (found == state.vectorLiterals.end() || !index || !wholeNumber(*index, position) ||
        state.exprStack.empty() || state.exprStack.back() != object) {
        return false;
    }
    VectorLiteral& literal = found->second;
    if (position != literal.filled || literal.filled >= literal.length) {
        return false;
    }
    if (literal.filled > 0) {
        literal.elementsText += ", ";
    }
    literal.elementsText += value.text;
    ++literal.filled;
    if (literal.filled == literal.length || literal.elementsText.size() <= kEagerLiteralText) {
        showLiteral(*object, literal);
    }
    if (literal.filled == literal.length) {
        state.vectorLiterals.erase(found);
    }
    return true;
}

}  // namespace tolvask
