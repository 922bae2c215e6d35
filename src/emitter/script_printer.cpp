/*
 * Prints a definition once and keeps its lines in the context. printScriptDefinition finds the
 * script that lists the trait, has scriptTail print what stands outside the package block, prints
 * the class or package member, and appends the tail if this definition holds it. These steps share
 * the context's current file, line list and import sets, so each part resets them before it
 * prints, and the tail has to be finished before the definition starts.
 */
#include "emitter/script_printer.h"

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "emitter/field_printer.h"
#include "emitter/imports.h"
#include "emitter/method_printer.h"
#include "emitter/namespace_words.h"
#include "engine/decompile_body.h"
#include "names/multiname_text.h"
#include "names/script_definitions.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// The index is built at the first question about a file and kept under the file's address, so a
// file must stay where it is while the context is in use.
const ScriptInfo* scriptOf(PrintContext& context, AbcFile& abc, const TraitsInfo& trait) {
    auto found = context.scriptIndexes.find(&abc);
    if (found == context.scriptIndexes.end()) {
        found = context.scriptIndexes.emplace(&abc, ScriptIndex(abc)).first;
    }
    return found->second.scriptOf(trait);
}

// Code outside every class: no class's names, statics or imports carry over.
void leaveClasses(PrintContext& context, AbcFile& abc) {
    context.currentAbc = &abc;
    context.currentClassName.clear();
    context.currentClassInfo = nullptr;
    // scriptTail sets this field again for its own traits, which is why it has to do so after this
    // call.
    context.initialValueTraits = nullptr;
    context.importSet.clear();
    context.packageImports.clear();
    context.classImports.clear();
}

bool isFunction(std::uint8_t kind) {
    return kind == TraitKind::Method || kind == TraitKind::Getter || kind == TraitKind::Setter ||
           kind == TraitKind::Function;
}

// One definition of a script other than a class, at `indent`, after `accessWord`.
void printMember(PrintContext& context, int indent, const TraitsInfo& trait, const std::string& accessWord) {
    // A trait of another kind prints nothing here; classes are sent elsewhere by the callers.
    std::uint8_t kind = trait.baseKind();
    if (kind == TraitKind::Slot || kind == TraitKind::Const) {
        const auto& slot = static_cast<const TraitSlotInfo&>(trait);
        context.currentLines->appendLine(indent, fieldDeclaration(context, slot, false, accessWord));
    } else if (isFunction(kind)) {
        printScriptFunction(context, indent, trait, accessWord);
    }
}

// What the script of `definitions` prints outside the package block, made once:
// the initializer is decompiled first, for the initial values its stores give
// the script's variables, wherever they print.
const LineList& scriptTail(PrintContext& context, AbcFile& abc, const ScriptInfo& script,
                           const ScriptDefinitions& definitions) {
    auto [found, isNew] = context.scriptTails.try_emplace(&script);
    LineList& tail = found->second;
    if (!isNew) {
        return tail;
    }
    leaveClasses(context, abc);
    // The bound grows with the script: 3 traits and an initializer of 200 bytes give
    // classTextBound(203).
    std::size_t codeBytes = script.traits.size();
    if (const MethodBodyInfo* body = abc.findMethodBody(script.init)) {
        codeBytes += body->code.size();
    }
    context.classTextBound = classTextBound(codeBytes);
    context.work.startClass();
    context.initialValueTraits = &script.traits;
    LineList statements;
    LineList functions;
    // Two lists are filled in one run: the initializer's statements go to the current lines, and
    // functions that belong at script level to `functions`. They are kept apart because the
    // functions print before the statements.
    context.currentLines = &statements;
    context.scriptFunctions = &functions;
    decompileBody(context, 0, false, 0, script.init, true, true);
    // The list is local, so the context must not keep pointing to it.
    context.scriptFunctions = nullptr;

    LineList declarations;
    context.currentLines = &declarations;
    bool spaced = false;  // the last declaration wants an empty line after it
    for (TraitsInfo* trait : definitions.filePrivate) {
        if (context.functionSlots.count(trait)) {
            continue;  // printed as the function it holds
        }
        std::uint8_t kind = trait->baseKind();
        bool wantsSpace = kind == TraitKind::Class || isFunction(kind);
        // Variables stand together, while functions and classes get an empty line on both sides:
        // for variable, variable, function, variable, one goes before the function and one before
        // the last variable.
        if (!declarations.empty() && (spaced || wantsSpace)) {
            declarations.appendLine(0, "");
        }
        if (kind == TraitKind::Class) {
            printFilePrivateClass(context, 0, static_cast<TraitClassInfo&>(*trait));
        } else {
            printMember(context, 0, *trait, "");
        }
        spaced = wantsSpace;
    }
    if (!functions.empty()) {
        if (!declarations.empty()) {
            declarations.appendLine(0, "");
        }
        for (const OutputLine& line : functions.lines()) {
            declarations.appendLine(line.indent, line.text);
        }
    }
    // Set before either return below, so that the context is not left pointing to the local lists.
    context.currentLines = &tail;
    // Without code there is nothing to import for. The tail stays empty, and printScriptDefinition
    // then adds no separating line.
    if (declarations.empty() && statements.empty()) {
        return tail;
    }
    // Collected last, because printing the declarations and statements is what brings in the
    // names, but written first.
    std::vector<std::string> imports = importNames(context, nullptr);
    for (const std::string& name : imports) {
        tail.appendLine(0, "import " + name + ";");
    }
    for (const LineList* part : {&declarations, &statements}) {
        if (part->empty()) {
            continue;
        }
        // Without imports and declarations the statements start at the top, with no empty line
        // before them.
        if (!tail.empty()) {
            tail.appendLine(0, "");
        }
        for (const OutputLine& line : part->lines()) {
            tail.appendLine(line.indent, line.text);
        }
    }
    return tail;
}

// A package block holding one definition other than a class.
void printPackageMember(PrintContext& context, AbcFile& abc, TraitsInfo& trait, LineList& lines) {
    leaveClasses(context, abc);
    // Starts at 1 so that a variable, which has no code, still gets a bound above that of zero
    // bytes; a function of 50 bytes counts as 51.
    std::size_t codeBytes = 1;
    if (isFunction(trait.baseKind())) {
        if (const MethodBodyInfo* body = abc.findMethodBody(scriptFunctionMethod(trait))) {
            codeBytes += body->code.size();
        }
    }
    context.classTextBound = classTextBound(codeBytes);
    context.work.startClass();
    MultinameText name = multinameText(abc, trait.name);
    context.currentLines = &lines;
    lines.appendLine(0, "package " + name.namespaceText);
    lines.appendBrace(0, true);
    printMember(context, 1, trait, memberAccessText(context, trait.name));
    lines.appendBrace(0, false);
    // Comes after the member, since the imports are known only once its names have been resolved.
    // leaveClasses emptied the sets, so none are left from an earlier definition.
    emitImports(context, 0, name.namespaceText);
}

}  // namespace

const LineList& printScriptDefinition(PrintContext& context, AbcFile& abc, TraitsInfo& definition) {
    auto printed = context.printedLines.find(&definition);
    // An entry without lines counts as not printed yet. For a finished one the current file and
    // lines are set as a fresh print would leave them.
    if (printed != context.printedLines.end() && !printed->second.empty()) {
        context.currentAbc = &abc;
        context.currentLines = &printed->second;
        return printed->second;
    }
    const ScriptInfo* script = scriptOf(context, abc, definition);
    const LineList* tail = nullptr;
    bool holdsTail = false;
    if (script) {
        auto [known, isNew] = context.scriptDefinitionsOf.try_emplace(script);
        if (isNew) {
            known->second = scriptDefinitions(abc, *script);
        }
        const ScriptDefinitions& definitions = known->second;
        context.currentScript = script;
        // Made for whichever definition of the script is asked for first, not just the holder,
        // since a variable in a package block also needs the initial values found there.
        tail = &scriptTail(context, abc, *script, definitions);
        holdsTail = definitions.holder == &definition;

    }
    LineList& lines = context.printedLines[&definition];
    // Repeated for a trait that no script holds: the block above was skipped, and the script of an
    // earlier definition would otherwise remain.
    context.currentScript = script;
    if (definition.baseKind() == TraitKind::Class) {
        printClass(context, 0, static_cast<TraitClassInfo&>(definition));
    } else {
        printPackageMember(context, abc, definition, lines);
    }
    if (holdsTail && tail && !tail->empty()) {
        lines.appendLine(0, "");
        // The lines are copied with their indents, so the stored tail stays whole for later calls.
        for (const OutputLine& line : tail->lines()) {
            lines.appendLine(line.indent, line.text);
        }
    }
    // Printing may have left another list current; callers go on with this one.
    context.currentLines = &lines;
    return lines;
}

}  // namespace tolvask
