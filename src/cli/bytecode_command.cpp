// tolvask-cli bytecode: the instructions of one class's methods, as the file
// holds them, for reading beside the decompiled source when it is in doubt.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "cli/class_lookup.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "engine/decoding_table.h"
#include "export/printable_text.h"
#include "names/multiname_text.h"
#include "names/script_definitions.h"
#include "structure/number_text.h"
#include "structure/string_literal.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// What the first u30 of an instruction indexes, where it is not a plain count.
enum class Operand { Count, Multiname, String, Int, UInt, Double, Namespace, Method, Class };

// Ties an opcode to the table its first operand points into. Rows are searched one by one, so
// their order is free.
struct OperandRow {
    std::uint8_t opcode;
    Operand operand;
};

constexpr OperandRow kOperandRows[] = {
    {0x04, Operand::Multiname}, {0x05, Operand::Multiname}, {0x06, Operand::String},
    {0x2C, Operand::String},    {0x2D, Operand::Int},       {0x2E, Operand::UInt},
    {0x2F, Operand::Double},    {0x31, Operand::Namespace}, {0x40, Operand::Method},
    {0x44, Operand::Method},    {0x45, Operand::Multiname}, {0x46, Operand::Multiname},
    {0x4A, Operand::Multiname}, {0x4C, Operand::Multiname}, {0x4E, Operand::Multiname},
    {0x4F, Operand::Multiname}, {0x58, Operand::Class},     {0x59, Operand::Multiname},
    {0x5D, Operand::Multiname}, {0x5E, Operand::Multiname}, {0x5F, Operand::Multiname},
    {0x60, Operand::Multiname}, {0x61, Operand::Multiname}, {0x66, Operand::Multiname},
    {0x68, Operand::Multiname}, {0x6A, Operand::Multiname}, {0x80, Operand::Multiname},
    {0x86, Operand::Multiname}, {0xB2, Operand::Multiname}, {0xF1, Operand::String},
};

Operand operandOf(std::uint8_t opcode) {
    for (const OperandRow& row : kOperandRows) {
        if (row.opcode == opcode) {
            return row.operand;
        }
    }
    // An opcode without a row prints its operand as a bare number, so a forgotten row loses the
    // name but does not break the listing.
    return Operand::Count;
}

// Gives a multiname as namespace and name joined by two colons, or the name alone when the
// namespace text is empty. The check for an empty name comes first, so such an entry prints only
// the brackets even if it has a namespace.
std::string nameText(AbcFile& abc, std::uint32_t index) {
    MultinameText text = multinameText(abc, index);
    if (text.nameText.empty() && index != 0) {
        return "[]";  // the name comes from the stack
    }
    std::string out = text.namespaceText.empty() ? text.nameText : text.namespaceText + "::" + text.nameText;
    return printableText(out);
}

std::string firstOperandText(AbcFile& abc, const Instruction& in, bool registerOperand) {
    // The register flag wins over the opcode table: index 3 prints as r3 and no pool is consulted.
    if (registerOperand) {
        return "r" + std::to_string(in.index);
    }
    switch (operandOf(in.opcode)) {
    case Operand::Multiname:
        return nameText(abc, in.index);
    case Operand::String: {
        const std::string* text = abc.stringAt(in.index);
        // An index without a string still prints, as in #12? for index 12, so damaged code can be
        // listed to its end.
        return text ? quoteString(*text) : "#" + std::to_string(in.index) + "?";
    }
    case Operand::Int:
        return in.index < abc.ints.size() ? std::to_string(abc.ints[in.index]) : "#?";
    case Operand::UInt:
        return in.index < abc.uints.size() ? std::to_string(abc.uints[in.index]) : "#?";
    case Operand::Double:
        return in.index < abc.doubles.size() ? numberText(abc.doubles[in.index]) : "#?";
    case Operand::Namespace: {
        const NamespaceInfo* ns = abc.namespaceAt(in.index);
        // Two lookups can fail here, the namespace entry and then its name; both end in the same
        // mark.
        const std::string* text = ns ? abc.stringAt(ns->name) : nullptr;
        return text ? quoteString(*text) : "#?";
    }
    case Operand::Method:
        return "method " + std::to_string(in.index);
    case Operand::Class:
        return "class " + std::to_string(in.index);
    case Operand::Count:
        break;
    }
    return std::to_string(in.index);
}

// Jumps count from the end of their instruction, switches from its start. A jump at 10 of length 4
// with displacement -14 goes to 0; a switch at 20 with displacement 8 goes to 28. The sum is made
// in 64 bits so that a negative displacement does not wrap and a target before the code shows as a
// negative number.
std::string target(const Instruction& in, std::int32_t displacement, bool fromStart) {
    std::int64_t base = fromStart ? in.offset : std::int64_t{in.offset} + in.length;
    return "-> " + std::to_string(base + displacement);
}

// The layout in the opcode's row decides which fields of the decoded instruction are read; the
// opcode itself matters only for the few special spellings below.
std::string instructionText(AbcFile& abc, const OpcodeRow& row, const Instruction& in) {
    std::string text = row.mnemonic;
    switch (row.layout) {
    case OperandLayout::None:
        break;
    case OperandLayout::U30:
        text += " " + firstOperandText(abc, in, row.registerOperand);
        break;
    case OperandLayout::U30U30:
        // The second operand is a register for opcode 0x32 and a plain number for the others.
        text += " " + firstOperandText(abc, in, row.registerOperand) + " " +
                (in.opcode == 0x32 ? "r" : "") + std::to_string(in.second);
        break;
    case OperandLayout::S24:
        text += " " + target(in, in.offsetOperand, false);
        break;
    case OperandLayout::U8:
        // Opcode 0x24 takes a signed byte, so 0xFE prints as -2; other opcodes of this layout
        // print it as 254.
        text += " " + std::to_string(in.opcode == 0x24 ? static_cast<int>(static_cast<std::int8_t>(in.byte))
                                                       : static_cast<int>(in.byte));
        break;
    case OperandLayout::LookupSwitch:
        // The cases count from the start of the switch, as the default does: at offset 100, case
        // offsets 12 and 30 print as 112 and 130.
        text += " default " + target(in, in.offsetOperand, true);
        for (std::size_t i = 0; i < in.caseOffsets.size(); ++i) {
            text += (i == 0 ? ", cases " : " ") + std::to_string(std::int64_t{in.offset} + in.caseOffsets[i]);
        }
        break;
    case OperandLayout::Debug:
        text += " " + std::to_string(in.byte) + " " + firstOperandText(abc, in, false) + " r" +
                std::to_string(in.second);
        break;
    }
    return text;
}

// Gathers the listing as one text, following methods into the functions they create. A method is
// printed once, under the title it is first reached by, so the order of calls decides which title
// a shared method gets.
class Listing {
public:
    explicit Listing(AbcFile& abc) : abc_(abc) {}

    void method(const std::string& title, std::uint32_t methodIndex) {
        // Marked before the body is walked: a function that creates itself, directly or through
        // another, would otherwise recurse without end.
        if (!listed_.insert(methodIndex).second) {
            return;
        }
        text_ += "\n" + title + " (method " + std::to_string(methodIndex) + ")\n";
        // Native and interface methods have no body; they still get their title line, so the
        // member is not missing from the listing.
        const MethodBodyInfo* body = abc_.findMethodBody(methodIndex);
        if (!body) {
            text_ += "  no body\n";
            return;
        }
        // The byte count is that of the code that arrived, which can be less than the length
        // stored in the file.
        text_ += "  max_stack " + std::to_string(body->max_stack) + ", locals " +
                 std::to_string(body->local_count) + ", scope depth " + std::to_string(body->init_scope_depth) +
                 ".." + std::to_string(body->max_scope_depth) + ", " + std::to_string(body->code.size()) +
                 " bytes\n";
        // Type 0 catches anything and prints as a star. The numbers are code offsets and can be
        // matched with those at the start of the instruction lines.
        for (const ExceptionInfo& handler : body->exception) {
            text_ += "  try " + std::to_string(handler.from) + ".." + std::to_string(handler.to) + " -> " +
                     std::to_string(handler.target) + " catch " +
                     (handler.exc_type ? nameText(abc_, handler.exc_type) : std::string("*")) + "\n";
        }
        // Inner functions wait here until this body is finished, so their text does not split it.
        std::vector<std::uint32_t> closures;
        const std::uint8_t* code = body->code.data();
        std::size_t size = body->code.size();
        std::uint32_t offset = 0;
        while (offset < size) {
            const OpcodeRow* row = opcodeRow(code[offset]);
            // A fresh object each time, so case offsets of an earlier switch cannot show up in a
            // later instruction.
            Instruction in;
            // The row is tested first because decoding needs it, and the message below uses it to
            // tell an unknown opcode from one whose operands are cut off.
            if (!row || !decodeInstruction(code, size, offset, *row, in)) {
                text_ += "  " + std::to_string(offset) + "  byte " + std::to_string(code[offset]) +
                         (row ? " (operands run past the end)\n" : " (no instruction)\n");
                // Only one byte is skipped: after a bad byte at 7 decoding tries again at 8, and
                // may find its way back to real instructions.
                ++offset;
                continue;
            }
            text_ += "  " + std::to_string(offset) + "  " + instructionText(abc_, *row, in) + "\n";
            if (in.opcode == 0x40) {
                closures.push_back(in.index);
            }
            // The loop advances only if a decoded instruction has a length of at least 1.
            offset += in.length;
        }
        for (std::uint32_t closure : closures) {
            // Titles nest with depth, as in "function in function in constructor".
            method("function in " + title, closure);
        }
    }

    void traits(const TraitList& list, const char* prefix) {
        for (const auto& trait : list) {
            // A class named among members is not followed: it may name itself.
            if (trait->baseKind() != TraitKind::Class) {
                definition(*trait, prefix);
            }
        }
    }

    // The methods of a member or script trait: a method, accessor or
    // function, or every method of a class.
    void definition(const TraitsInfo& trait, const char* prefix) {
        // The casts follow the types readTrait makes, where methods, getters and setters share
        // one. Slots and constants match none of them and print nothing, as they hold no code.
        if (const auto* m = dynamic_cast<const TraitMethodInfo*>(&trait)) {
            std::uint8_t kind = m->baseKind();
            const char* accessor = kind == TraitKind::Getter ? "get " : kind == TraitKind::Setter ? "set " : "";
            method(std::string(prefix) + "function " + accessor + nameText(abc_, m->name), m->method);
        } else if (const auto* f = dynamic_cast<const TraitFunctionInfo*>(&trait)) {
            method(std::string(prefix) + "function " + nameText(abc_, f->name), f->function);
        } else if (const auto* c = dynamic_cast<const TraitClassInfo*>(&trait)) {
            std::string name = std::string(prefix) + "class " + nameText(abc_, c->name);
            // The same index leads to the static half here and to the instance half below. Each is
            // tested on its own, so an index valid in only one table still lists that half.
            if (const ClassInfo* info = abc_.classAt(c->classi)) {
                method(name + " class initializer", info->cinit);
                // The joined prefix is a temporary that lives until the call returns, which is
                // enough because the titles copy it.
                traits(info->traits, (name + " static ").c_str());
            }
            if (const InstanceInfo* instance = abc_.instanceAt(c->classi)) {
                method(name + " constructor", instance->iinit);
                traits(instance->trait, (name + " ").c_str());
            }
        }
    }

    // Moves the text out, so it belongs after the last method has been added.
    std::string take() { return std::move(text_); }

private:
    AbcFile& abc_;
    std::set<std::uint32_t> listed_;
    std::string text_;
};

}  // namespace

int bytecodeCommand(const std::vector<std::string>& args) {
    NamedClass named;
    // A nonzero status ends the command before the entry is used.
    if (int status = openNamedClass("bytecode", args, named)) {
        return status;
    }
    const ClassEntry* found = named.entry;
    AbcFile& abc = *found->node->abc;
    Listing listing(abc);
    std::string header = "// " + printableText(found->node->qualifiedName) + " in " + printableText(found->location) + "\n";
    // For a class the members are walked here instead of through definition, which would repeat
    // the class name in each title although the header already gives it. Other definitions, such
    // as a package function, take the branch below.
    if (TraitClassInfo* trait = found->node->classTrait) {
        const InstanceInfo* instance = abc.instanceAt(trait->classi);
        const ClassInfo* info = abc.classAt(trait->classi);
        if (info) {
            listing.method("class initializer", info->cinit);
        }
        if (instance) {
            listing.method("constructor", instance->iinit);
        }
        // Members come after both initializers, static ones first. A function created in the
        // constructor is therefore listed beneath it, even if a member refers to the same method.
        if (info) {
            listing.traits(info->traits, "static ");
        }
        if (instance) {
            listing.traits(instance->trait, "");
        }
    } else {
        listing.definition(*found->node->definition, "");
    }
    // The file of the definition that holds what the script keeps outside
    // its package block: its initializer and its file-private functions.
    for (const ScriptInfo& script : abc.scripts) {
        ScriptDefinitions definitions = scriptDefinitions(abc, script);
        // Compared by address: the script sought is the one whose holder is this very definition
        // object, not one of equal name.
        if (definitions.holder != found->node->definition) {
            continue;
        }
        // Functions the initializer creates are listed with it, except those already printed
        // above.
        listing.method("script initializer", script.init);
        for (TraitsInfo* trait : definitions.filePrivate) {
            // A private class goes through definition and brings all its methods, with titles such
            // as "file-private class Helper constructor".
            listing.definition(*trait, "file-private ");
        }
        // The first matching script is enough, so later ones are not examined.
        break;
    }
    StandardOutput out;
    // Nothing is written until the whole listing is built, and the exit status comes from
    // finishing the output.
    out.write(header + listing.take());
    return out.finish();
}

}  // namespace tolvask
