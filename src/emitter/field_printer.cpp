#include "emitter/field_printer.h"

#include <cstring>

#include "abc/abc_file.h"
#include "emitter/namespace_words.h"
#include "emitter/class_text_budget.h"
#include "structure/number_text.h"
#include "structure/print_context.h"
#include "structure/string_literal.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// A string constant as a literal no longer than the text bound. A literal cut
// in the middle would swallow the rest of the line, so the cut is made in the
// stored bytes and the literal stays closed; every byte quotes to at most four.
std::string boundedStringLiteral(const std::string& bytes) {
    // Dividing by four allows for the longest quoting, and the 2 taken off afterwards frees eight
    // characters, enough for the quote marks. With a limit of 1000 and a marker of 20, room would
    // be 980 / 4 - 2 = 243 bytes, quoting to at most 972 + 2.
    std::size_t room = (kMaxTextLength - std::strlen(kTextCutMarker)) / 4 - 2;
    if (bytes.size() <= room) {
        return quoteString(bytes);
    }
    return quoteString(std::string_view(bytes).substr(0, room)) + kTextCutMarker;
}

template <typename T>
const T* poolEntry(const Table<T>& pool, std::uint32_t index) {
    // A pool of 3 entries accepts 0 to 2; index 3 gives null, which constantText prints as " =
    // undefined".
    return index < pool.size() ? &pool[index] : nullptr;
}

}  // namespace

std::string constantText(const AbcFile& abc, std::uint8_t kind, std::uint32_t index) {
    switch (kind) {
    case ConstantKind::Undefined:
        return " = undefined";
    case ConstantKind::Utf8: {
        const std::string* text = abc.stringAt(index);
        return text ? " = " + boundedStringLiteral(*text) : " = undefined";
    }
    case ConstantKind::Int: {
        const std::int32_t* value = poolEntry(abc.ints, index);
        return value ? " = " + std::to_string(*value) : " = undefined";
    }
    case ConstantKind::UInt: {
        const std::uint32_t* value = poolEntry(abc.uints, index);
        return value ? " = " + std::to_string(*value) : " = undefined";
    }
    case ConstantKind::Double: {
        const double* value = poolEntry(abc.doubles, index);
        return value ? " = " + numberLiteral(*value) : " = undefined";
    }
    case ConstantKind::False:
        return " = false";
    case ConstantKind::True:
        return " = true";
    case ConstantKind::Null:
        return " = null";
    default:
        return " = <---- UNDEFINED ---->";
    }
}

std::string fieldDeclaration(PrintContext& context, const TraitSlotInfo& slot, bool isStatic, std::string line) {
    if (declaresNamespace(slot)) {
        line += namespaceDeclarationText(context, slot);
        boundText(line);
        line += ';';
        return line;
    }
    std::uint8_t kind = slot.baseKind();
    ResolvedName name = context.resolveName(slot.name);
    if (isStatic) {
        line += "static ";
    }
    line += kind == TraitKind::Const ? "const " : "var ";
    std::string type = context.resolvedNameText(slot.type_name);
    line += name.nameText;
    line += ':';
    line += type;
    // A captured value wins over the trait's own constant. An empty captured text falls through to
    // that constant, and with vkind 0 the field is declared without a value.
    auto captured = context.slotValues.find(&slot);
    if (captured != context.slotValues.end() && !captured->second.empty()) {
        line += " = ";
        line += captured->second;
    } else if (slot.vkind != 0) {
        line += constantText(*context.currentAbc, slot.vkind, slot.vindex);
    }
    // The semicolon comes after the bound, so shortening the line cannot remove it.
    boundText(line);
    line += ';';
    return line;
}

bool printFields(PrintContext& context, int indent, const TraitList& traits, bool isStatic) {
    // Counts the lines already in currentLines, so text printed earlier for the class uses up the
    // same bound.
    ClassTextBudget budget(*context.currentLines, context.classTextBound);
    bool printed = false;
    for (const auto& trait : traits) {
        std::uint8_t kind = trait->baseKind();
        // This check also makes the cast to TraitSlotInfo below valid.
        if (kind != TraitKind::Slot && kind != TraitKind::Const) {
            continue;
        }
        if (!budget.allowsMore(*context.currentLines, indent)) {
            break;
        }
        const auto& slot = static_cast<const TraitSlotInfo&>(*trait);
        context.currentLines->appendLine(
            indent, fieldDeclaration(context, slot, isStatic, memberAccessText(context, slot.name)));
        printed = true;
    }
    return printed;
}

}  // namespace tolvask
