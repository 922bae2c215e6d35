#include "emitter/method_printer.h"

#include "abc/abc_file.h"
#include "emitter/class_text_budget.h"
#include "emitter/field_printer.h"
#include "emitter/namespace_words.h"
#include "engine/body_names.h"
#include "engine/decompile_body.h"
#include "names/multiname_text.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// What stands before "function ".
std::string headerPrefix(PrintContext& context, bool nested, bool isStatic, bool isInterface,
                         const TraitMethodInfo* trait) {
    // The words are added in a fixed order: final, override, access word, static. A final
    // overriding method in an internal namespace gives "final override internal "; a static one
    // with the final bit gives "internal static ".
    std::string prefix;
    if (nested) {
        return prefix;
    }
    if (!isInterface) {
        // An initializer has no trait, so there is no namespace to take an access word from, and a
        // constructor is printed as public.
        if (!trait) {
            prefix = "public ";
        } else {
            // The attribute bits alone: ASC 2.0 sets the metadata bit beside
            // them on every method. Compilers mark static methods final, which
            // the language does not let a static method say.
            if ((trait->kind & TraitAttribute::Final) && !isStatic) {
                prefix += "final ";
            }
            if (trait->kind & TraitAttribute::Override) {
                prefix += "override ";
            }
            prefix += memberAccessText(context, trait->name);
        }
    }
    if (isStatic) {
        prefix += "static ";
    }
    return prefix;
}

// "(" is already written; appends the parameters, the rest parameter and ")".
void appendParameters(PrintContext& context, std::uint32_t method, const MethodInfo& info, std::string& header) {
    // The names the body's decompilation will give them.
    BodyNames names = variableNames(*context.currentAbc, method);
    std::size_t count = info.param_type.size();
    std::size_t optional = info.options.size();
    // More defaults than parameters: the list is not trusted for any of them.
    bool defaultsUsable = optional <= count;
    for (std::size_t i = 0; i < count; ++i) {
        // The length is checked before a parameter is added, so the header can pass the limit by
        // one parameter. The rest parameter and ")" are still appended after the break, and
        // appendSignature bounds the whole text.
        if (header.size() > kMaxTextLength) {
            break;
        }
        std::string type = context.resolvedNameText(info.param_type[i]);
        if (i > 0) {
            header += ", ";
        }
        header += parameterNameOf(*context.currentAbc, names, method, i);
        header += ':';
        header += type;
        // Defaults belong to the last parameters: with 4 parameters and 2 defaults, parameter 2
        // takes options[0] and parameter 3 takes options[1]. The first test also keeps the
        // unsigned `count - optional` from wrapping around.
        if (defaultsUsable && i >= count - optional) {
            const OptionDetail& option = info.options[i - (count - optional)];
            header += constantText(*context.currentAbc, option.kind, option.val);
        }
    }
    if (info.flags & MethodFlag::NeedRest) {
        // A method with nothing but a rest parameter gets no leading comma.
        if (count > 0) {
            header += ", ";
        }
        header += "..." + names.rest;
    }
    header += ')';
}

// "(" is already written; appends the parameter list, ")" and the return type.
void appendSignature(PrintContext& context, std::uint32_t method, std::string& header) {
    // A method index outside the list has no parameters to show, and the
    // engine finds no body for it: the member prints empty.
    const MethodInfo* info = context.currentAbc->methodAt(method);
    if (info) {
        appendParameters(context, method, *info, header);
        // Index 0 is the untyped return and is left out. A parameter of type 0, in contrast, still
        // goes through resolvedNameText.
        if (info->return_type != 0) {
            header += " : ";
            header += context.resolvedNameText(info->return_type);
        }
    } else {
        header += ')';
    }
    // The bound covers all of `header`, including the modifiers and name the caller wrote before
    // "(". What a caller appends later, such as the ";" of an interface method, comes on top of
    // it.
    boundText(header);
}

// Without a trait (a constructor, a static initializer or a nested function) the kind counts as a
// plain method, which has no accessor word.
const char* accessorWord(const TraitsInfo* trait) {
    std::uint8_t kind = trait ? trait->baseKind() : TraitKind::Method;
    return kind == TraitKind::Getter ? "get " : kind == TraitKind::Setter ? "set " : "";
}

}  // namespace

bool printMethods(PrintContext& context, int indent, const TraitList& traits, bool isStatic,
                  std::uint32_t initializer, std::uint32_t className, bool isInterface, bool initializerOnly) {
    std::string initializerName = multinameText(*context.currentAbc, className).nameText;
    // Position 0 stands for the initializer and position n for traits[n - 1]. With 3 traits an
    // instance pass runs 0 to 3, a static pass or an interface 1 to 3, and a static pass with
    // `initializerOnly` just 0. An interface without traits runs from 1 to 0, which is no round at
    // all.
    std::size_t first = isInterface ? 1 : initializerOnly ? 0 : isStatic ? 1 : 0;
    std::size_t last = initializerOnly && isStatic ? 0 : traits.size();
    ClassTextBudget budget(*context.currentLines, context.classTextBound);
    bool printed = false;
    for (std::size_t position = first; position <= last; ++position) {
        std::uint32_t method = initializer;
        std::string name = initializerName;
        const TraitMethodInfo* trait = nullptr;
        if (position > 0) {
            const TraitsInfo& candidate = *traits[position - 1];
            std::uint8_t kind = candidate.baseKind();
            if (kind != TraitKind::Method && kind != TraitKind::Getter && kind != TraitKind::Setter) {
                continue;
            }
            // The cast relies on the kind test above: slots, constants and classes have been
            // skipped by now.
            trait = static_cast<const TraitMethodInfo*>(&candidate);
            method = trait->method;
            name = context.resolvedNameText(trait->name);
        }
        // Asked after the kind test, so skipped traits never reach it. A refusal ends the whole
        // list, not just this member.
        if (!budget.allowsMore(*context.currentLines, indent)) {
            break;
        }
        // The empty line goes before a member rather than after it, so the list neither starts nor
        // ends with one.
        if (printed) {
            context.currentLines->appendLine(indent, "");
        }
        bool isInitializer = position == 0;
        printMethod(context, indent, false, className, method, name, isStatic, isInterface, trait, isInitializer);
        // A static pass reaches position 0 only with `initializerOnly`, where it is also the last
        // position. This test therefore decides the return value and has no effect on spacing.
        if (!(isInitializer && isStatic)) {
            printed = true;
        }
    }
    return printed;
}


// A trait of kind function keeps its method index in a structure of its own. Every other kind is
// read as a method trait, so the caller must have made sure it is a method, getter or setter.
std::uint32_t scriptFunctionMethod(const TraitsInfo& trait) {
    return trait.baseKind() == TraitKind::Function ? static_cast<const TraitFunctionInfo&>(trait).function
                                                   : static_cast<const TraitMethodInfo&>(trait).method;
}

void printScriptFunction(PrintContext& context, int indent, const TraitsInfo& trait, const std::string& accessWord) {
    std::uint32_t method = scriptFunctionMethod(trait);
    std::string name = context.resolvedNameText(trait.name);
    // A getter `size` with the access word "public " starts as "public function get size(".
    std::string header = accessWord + "function " + accessorWord(&trait) + name + "(";
    appendSignature(context, method, header);
    if (context.methodProgress) {
        context.methodProgress(name);
    }
    LineList& lines = *context.currentLines;
    lines.appendLine(indent, std::move(header));
    lines.appendBrace(indent, true);
    // A function of the script runs with the global object as "this": no class.
    decompileBody(context, indent + 1, false, 0, method, false, false);
    lines.appendBrace(indent, false);
}

void printMethod(PrintContext& context, int indent, bool nested, std::uint32_t className, std::uint32_t method,
                 const std::string& name, bool isStatic, bool isInterface, const TraitMethodInfo* trait,
                 bool isInitializer, bool asValue) {
    LineList& lines = *context.currentLines;
    // Only a nested function can be a value; for a member the flag is dropped, so the tests below
    // need not look at `nested` again.
    asValue = asValue && nested;
    std::string header = headerPrefix(context, nested, isStatic, isInterface, trait);
    if (asValue) {
        // The variable carries the name, so the function itself stays anonymous: "var f:Function =
        // function(" instead of "function f(".
        header += "var " + name + ":Function = ";
    }
    header += asValue ? "function" : "function ";
    header += accessorWord(trait);
    if (!asValue) {
        header += name;
    }
    header += '(';
    appendSignature(context, method, header);

    if (context.methodProgress) {
        context.methodProgress(name);
    }

    // Tested first, so that no body is looked up for an interface method.
    if (isInterface) {
        header += ';';
        lines.appendLine(indent, std::move(header));
    } else if (!nested && isStatic && !trait) {
        // The header built above is dropped here. The statements stand directly in the class
        // block, hence `indent` and not `indent + 1`, and no braces.
        decompileBody(context, indent, false, className, method, true, isInitializer);
    } else {
        lines.appendLine(indent, std::move(header));
        lines.appendBrace(indent, true);
        decompileBody(context, indent + 1, nested, className, method, isStatic, isInitializer);
        if (asValue) {
            // The closing brace also ends the variable statement. The body check accepts "};" as
            // the end of a block for this case.
            lines.appendLine(indent, "};");
        } else {
            lines.appendBrace(indent, false);
        }
    }
}

}  // namespace tolvask
