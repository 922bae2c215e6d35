#include "emitter/class_printer.h"

#include <unordered_set>

#include "abc/abc_file.h"
#include "emitter/access_words.h"
#include "emitter/field_printer.h"
#include "emitter/imports.h"
#include "emitter/method_printer.h"
#include "emitter/script_printer.h"
#include "names/multiname_text.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// "dynamic" for an unsealed class, "final" for a sealed one that may not be
// extended; a class that is both sealed and final says neither.
const char* classPrefix(std::uint8_t flags) {
    if (flags & InstanceFlag::ClassSealed) {
        return "";
    }
    if (flags & InstanceFlag::ClassFinal) {
        return "final ";
    }
    return "dynamic ";
}

std::string classHeader(PrintContext& context, const InstanceInfo& instance, const MultinameText& name,
                        bool inPackage) {
    bool isInterface = instance.flags & InstanceFlag::ClassInterface;
    std::string header = classPrefix(instance.flags);
    if (inPackage) {
        header += classAccessWord(name.namespaceKind);
    }
    header += isInterface ? "interface " : "class ";
    header += name.nameText;
    if (instance.super_name != 0) {
        header += " extends ";
        header += context.resolvedNameText(instance.super_name);
    }
    for (std::size_t i = 0; i < instance.interface.size() && header.size() <= kMaxTextLength; ++i) {
        header += i > 0 ? ", " : isInterface ? " extends " : " implements ";
        header += context.resolvedNameText(instance.interface[i]);
    }
    boundText(header);
    return header;
}

// What the class's text and work are measured against: the code of its
// distinct bodies, each counted once however many traits name it, and one
// byte per trait for the fields, whose defaults are not code.
std::size_t classSize(const AbcFile& abc, const InstanceInfo& instance, const ClassInfo& classInfo) {
    std::unordered_set<std::uint32_t> methods{instance.iinit, classInfo.cinit};
    std::size_t size = instance.trait.size() + classInfo.traits.size();
    for (const TraitList* traits : {&instance.trait, &classInfo.traits}) {
        for (const auto& trait : *traits) {
            std::uint8_t kind = trait->baseKind();
            if (kind == TraitKind::Method || kind == TraitKind::Getter || kind == TraitKind::Setter) {
                methods.insert(static_cast<const TraitMethodInfo&>(*trait).method);
            }
        }
    }
    for (std::uint32_t method : methods) {
        if (const MethodBodyInfo* body = abc.findMethodBody(method)) {
            size += body->code.size();
        }
    }
    return size;
}

}  // namespace

namespace {

// The class's records, when the trait names a class of its file that has a name.
bool classRecords(TraitClassInfo& trait, const InstanceInfo*& instance, ClassInfo*& classInfo) {
    instance = trait.owner ? trait.owner->instanceAt(trait.classi) : nullptr;
    classInfo =
        trait.owner && trait.classi < trait.owner->classes.size() ? &trait.owner->classes[trait.classi] : nullptr;
    return instance && classInfo && instance->name != 0;
}

void enterClass(PrintContext& context, ClassInfo& classInfo, const MultinameText& name) {
    context.currentClassName = name.nameText;
    context.currentClassInfo = &classInfo;
    context.initialValueTraits = &classInfo.traits;
}

// The declaration, fields, static statements and methods of a class whose
// records are known, into `context.currentLines`.
void printClassBody(PrintContext& context, int indent, const InstanceInfo& instance, ClassInfo& classInfo,
                    const MultinameText& name, bool inPackage) {
    LineList& lines = *context.currentLines;
    context.classTextBound = classTextBound(classSize(*context.currentAbc, instance, classInfo));
    context.work.startClass();
    lines.appendLine(indent, classHeader(context, instance, name, inPackage));
    lines.appendBrace(indent, true);

    bool isInterface = instance.flags & InstanceFlag::ClassInterface;
    int memberIndent = indent + 1;
    // The static initializer is decompiled first, for the initial values its
    // stores give the declarations; what else it does prints after them, as
    // the statements of the class body, which run in the order they stand.
    LineList classBody;
    context.currentLines = &classBody;
    printMethods(context, memberIndent, classInfo.traits, true, classInfo.cinit, instance.name, isInterface, true);
    context.currentLines = &lines;
    bool staticFields = printFields(context, memberIndent, classInfo.traits, true);
    bool instanceFields = printFields(context, memberIndent, instance.trait, false);
    for (const OutputLine& line : classBody.lines()) {
        lines.appendLine(line.indent, line.text);
    }
    if (staticFields || instanceFields || !classBody.empty()) {
        lines.appendLine(0, "");
    }
    if (printMethods(context, memberIndent, classInfo.traits, true, classInfo.cinit, instance.name, isInterface,
                     false)) {
        lines.appendLine(0, "");
    }
    printMethods(context, memberIndent, instance.trait, false, instance.iinit, instance.name, isInterface, false);
    lines.appendBrace(indent, false);
}

}  // namespace

void printClass(PrintContext& context, int indent, TraitClassInfo& trait) {
    LineList& lines = context.printedLines[&trait];
    context.currentAbc = trait.owner;
    const InstanceInfo* instance = nullptr;
    ClassInfo* classInfo = nullptr;
    if (!classRecords(trait, instance, classInfo)) {
        context.currentLines = &lines;
        return;
    }

    MultinameText name = multinameText(*context.currentAbc, instance->name);
    enterClass(context, *classInfo, name);
    context.importSet.clear();
    context.packageImports.clear();
    context.classImports.clear();
    context.currentLines = &lines;
    if (!lines.empty()) {
        return;
    }

    lines.appendLine(indent, "package " + name.namespaceText);
    lines.appendBrace(indent, true);
    printClassBody(context, indent + 1, *instance, *classInfo, name, true);
    lines.appendBrace(indent, false);
    emitImports(context, indent, name.namespaceText);
}

void printFilePrivateClass(PrintContext& context, int indent, TraitClassInfo& trait) {
    const InstanceInfo* instance = nullptr;
    ClassInfo* classInfo = nullptr;
    if (trait.owner != context.currentAbc || !classRecords(trait, instance, classInfo)) {
        return;
    }
    MultinameText name = multinameText(*context.currentAbc, instance->name);
    enterClass(context, *classInfo, name);
    printClassBody(context, indent, *instance, *classInfo, name, false);
}

ClassPrinter::ClassPrinter(SwfDocument& document) : document_(document) {
    // The engine prints a closure where it meets one, through the method printer.
    context_.printNestedFunction = [this](int indent, std::uint32_t className, std::uint32_t method,
                                          const std::string& name, bool isStatic, bool isInitializer, bool asValue) {
        printMethod(context_, indent, true, className, method, name, isStatic, false, nullptr, isInitializer, asValue);
    };
}

const LineList& ClassPrinter::printDefinition(AbcFile& abc, TraitsInfo& definition) {
    return printScriptDefinition(context_, abc, definition);
}

const LineList& ClassPrinter::printClass(TraitClassInfo& trait) {
    if (!trait.owner) {
        tolvask::printClass(context_, 0, trait);
        return *context_.currentLines;
    }
    return printDefinition(*trait.owner, trait);
}

void ClassPrinter::forget(TraitsInfo& trait) {
    auto found = context_.printedLines.find(&trait);
    if (found == context_.printedLines.end()) {
        return;
    }
    if (context_.currentLines == &found->second) {
        context_.currentLines = nullptr;
    }
    context_.printedLines.erase(found);
}

}  // namespace tolvask
