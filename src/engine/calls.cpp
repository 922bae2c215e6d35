// Calls, construction, object and array literals, closures, returns and throw.
#include <algorithm>

#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
#include "engine/script_functions.h"
#include "engine/vector_literals.h"
#include "engine/xml_literals.h"
#include "names/multiname_text.h"
#include "names/obfuscated_names.h"
#include "structure/text_bound.h"
#include "structure/operators.h"
#include "structure/print_context.h"

namespace tolvask::handlers {
namespace {

// Whether a call on `receiver` needs it written before the name: not when the
// receiver is the implicit "this". A local named like the method (`run.run()`)
// is a receiver like any other.
bool showsReceiver(const ExprItem& receiver) { return !receiver.text.empty() && receiver.text != "this"; }

// What is called: receiver[name] with a run-time name, receiver.name, or the
// name alone when the receiver is implicit.
std::string callText(const ExprItem& receiver, const ExprItem* runtimeName, const std::string& name) {
    if (runtimeName) {
        return receiverText(receiver.text) + "[" + runtimeName->text + "]";
    }
    if (showsReceiver(receiver)) {
        return receiverText(receiver.text) + "." + name;
    }
    return name;
}

// The AS3 namespace that the AVM2 platform defines.
constexpr std::string_view kAs3Namespace = "http://adobe.com/AS3/2006/builtin";

// Whether the receiver reads as a class found through the scopes ("String"):
// no variable, no path, no call, and a capital first, as class names are
// written. The qualifier is faithful on any receiver; on the others it is noise.
bool isScopeName(const ExprItem& receiver) {
    if (receiver.isVariable || receiver.text.empty() || receiver.text[0] < 'A' || receiver.text[0] > 'Z') {
        return false;
    }
    return std::all_of(receiver.text.begin(), receiver.text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}

// The name of a called method. A call through the AS3 namespace on a name
// found through the scopes ("String.AS3::fromCharCode(i)") keeps its
// qualifier: a class holding a static of the name in both the public and the
// AS3 namespace makes the plain name ambiguous to a compiler with AS3 open.
// On a variable or a path the plain name finds the same method, and the
// calls a compiler binds to AS3 itself on typed values print bare.
std::string calledName(BodyState& state, std::uint32_t multiname, const ResolvedName& name,
                       const ExprItem& receiver) {
    const MultinameInfo* info = state.abc.multinameAt(multiname);
    const NamespaceInfo* ns = info && info->kind == MultinameKind::QName ? state.abc.namespaceAt(info->ns) : nullptr;
    const std::string* uri = ns ? state.abc.stringAt(ns->name) : nullptr;
    bool throughAs3 = uri && *uri == kAs3Namespace;
    if (throughAs3) {
        return isScopeName(receiver) ? "AS3::" + name.nameText : name.nameText;
    }
    return state.context.namespaceQualifier(multiname) + name.nameText;
}

std::string superMember(const ExprItem* runtimeName, const std::string& name) {
    return runtimeName ? "super[" + runtimeName->text + "]" : "super." + name;
}

ExprItem* pushWithEffect(BodyState& state, std::uint32_t type, std::string text) {
    ExprItem* item = state.make(type, std::move(text));
    item->hasEffect = true;
    state.push(item);
    return item;
}

// Each closure printed inside another takes a few frames of the stack; no
// compiler nests functions this deep.
constexpr std::size_t kMaxNestedFunctionDepth = 32;

// A return ends a switch case as a break does.
void leaveCaseOnReturn(BodyState& state) {
    if (state.innermost().kind == BlockKind::Switch) {
        leaveSwitchCase(state);
    }
}

bool insideCatchWithVariable(const BodyState& state) {
    return std::any_of(state.blockStack.begin(), state.blockStack.end(), [&](const ControlBlock& block) {
        const ExceptionInfo* entry = block.kind == BlockKind::Catch ? exceptionOf(state, block) : nullptr;
        return entry && !isFinallyEntry(*entry);
    });
}

// The type of a call's value when the call is a conversion, `int(x)` or
// `Point(o)`: a name found on the scope chain that names a type (a built-in
// integer, or a name written as classes are); 0 for any other call, whose
// name says nothing of what it returns.
std::uint32_t conversionType(const ExprItem& receiver, const ExprItem* runtimeName, const ResolvedName& name,
                             std::uint32_t multiname) {
    if (runtimeName || receiver.scopeKind != ExprItem::FoundScope || name.nameText.empty()) {
        return 0;
    }
    const std::string& text = name.nameText;
    const bool typeLike = text == "int" || text == "uint" || (text[0] >= 'A' && text[0] <= 'Z');
    return typeLike ? multiname : 0;
}

}  // namespace

void call(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.index, true);
    state.pop();  // the receiver
    ExprItem* function = state.pop();
    pushWithEffect(state, 0, function->text + arguments);
}

void construct(BodyState& state, const Instruction& instruction) {
    const ExprItem* onlyArgument = instruction.index == 1 && !state.exprStack.empty() ? state.exprStack.back() : nullptr;
    std::string arguments = argumentList(state, instruction.index, true);
    ExprItem* constructor = state.pop();
    std::string name = constructor->text;
    if (name.empty()) {
        name = multinameText(state.abc, constructor->type).nameText;
    }
    ExprItem* constructed = pushWithEffect(state, constructor->type, "new " + name + arguments);
    startVectorLiteral(state, constructed, name, onlyArgument);
    showXmlLiteral(state, constructed, *constructor, onlyArgument);
}

void callProperty(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    ExprItem* receiver = state.pop();
    std::string called = calledName(state, instruction.index, name, *receiver);
    pushWithEffect(state, conversionType(*receiver, runtimeName, name, instruction.index),
                   callText(*receiver, runtimeName, called) + arguments);
}

void callSuper(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    state.pop();
    pushWithEffect(state, instruction.index, superMember(runtimeName, name.nameText) + arguments);
}

void constructProp(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    ExprItem* receiver = state.pop();
    std::string constructor = runtimeName ? receiverText(receiver->text) + "[" + runtimeName->text + "]" : name.nameText;
    // A class reached through an object: "new (a.b)()", not "new b()". The
    // scope object a name was found on (register 0 standing for it) stays implicit.
    if (!runtimeName && receiver != state.registers[0] && showsReceiver(*receiver)) {
        constructor = "(" + receiverText(receiver->text) + "." + name.nameText + ")";
    }
    pushWithEffect(state, instruction.index, "new " + constructor + arguments);
}

void callPropVoid(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    ExprItem* receiver = state.pop();
    std::string called = calledName(state, instruction.index, name, *receiver);
    state.emit(callText(*receiver, runtimeName, called) + arguments + ";");
}

void callSuperVoid(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    state.pop();
    state.emit(superMember(runtimeName, name.nameText) + arguments + ";");
}

void constructSuper(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.index, true);
    state.pop();
    state.emit("super" + arguments + ";");
}

void newObject(BodyState& state, const Instruction& instruction) {
    std::size_t pairs = std::min<std::size_t>(instruction.index, state.exprStack.size() / 2);
    std::size_t first = state.exprStack.size() - 2 * pairs;
    std::string text = "{";
    for (std::size_t i = 0; i < pairs && text.size() <= kMaxTextLength; ++i) {
        ExprItem* name = state.exprStack[first + 2 * i];
        ExprItem* value = state.exprStack[first + 2 * i + 1];
        std::string& key = name->text;
        // A key that is a name loses its quotes; any other stays a string.
        if (key.size() >= 2 && key.front() == '"' && key.back() == '"' &&
            isValidIdentifier(std::string_view(key).substr(1, key.size() - 2))) {
            key = key.substr(1, key.size() - 2);
        }
        if (i > 0) {
            text += ", ";
        }
        text += key + ":" + value->text;
    }
    text += "}";
    state.exprStack.resize(first);
    state.push(state.makeTyped("Object", std::move(text)));
}

void newArray(BodyState& state, const Instruction& instruction) {
    std::string elements = argumentList(state, instruction.index, false);
    state.push(state.makeTyped("Array", "[" + elements + "]"));
}

void applyType(BodyState& state, const Instruction& instruction) {
    std::string parameters = argumentList(state, instruction.index, false);
    ExprItem* base = state.pop();
    state.push(state.make(base->type, base->text + ".<" + parameters + ">"));
}

void newActivation(BodyState& state, const Instruction&) {
    ExprItem* item = state.make(0, "");
    item->scopeKind = ExprItem::ActivationOrClass;
    state.push(item);
}

void newClass(BodyState& state, const Instruction& instruction) {
    state.pop();  // the base class; the class itself is printed on its own
    newActivation(state, instruction);
    state.exprStack.back()->definesItself = true;
}

void newFunction(BodyState& state, const Instruction& instruction) {
    std::uint32_t method = instruction.index;
    std::string name = anonymousFunctionName(method);
    ExprItem* item = state.make(state.abc.functionType, name);
    item->value = static_cast<int>(method);
    state.push(item);
    PrintContext& context = state.context;
    bool active = false;
    for (std::uint32_t outer : context.activeMethods) {
        active = active || outer == method;
    }
    if (active) {
        state.emit("// TODO: function " + name + " is not printed again inside itself");
        return;
    }
    if (context.activeMethods.size() >= kMaxNestedFunctionDepth) {
        state.emit("// TODO: decoding stopped: closures nested too deep");
        return;
    }
    if (const TraitSlotInfo* slot = declaredFunctionSlot(state); slot && context.scriptFunctions &&
                                                                  context.printNestedFunction) {
        // A function the script declares: printed by its variable's name
        // among the script's declarations, as an ordinary function.
        item->definesItself = true;
        context.functionSlots.insert(slot);
        LineList* statements = context.currentLines;
        context.currentLines = context.scriptFunctions;
        if (!context.currentLines->empty()) {
            context.currentLines->appendLine(0, "");
        }
        context.printNestedFunction(0, 0, method, context.resolvedNameText(slot->name), false, false, false);
        context.currentLines = statements;
        return;
    }
    if (context.printNestedFunction) {
        // A function declared by name belongs to the whole body and cannot
        // see a catch's variable: made inside a catch, it is a value made there.
        context.printNestedFunction(state.statementIndent(), state.className, method, name, state.isStatic,
                                    state.isInitializer, state.inStateMachine || insideCatchWithVariable(state));
    }
}

void returnVoid(BodyState& state, const Instruction& instruction) {
    state.emitLeftovers();
    if (instruction.offset + instruction.length < state.body.code.size()) {
        state.emit("return;");
    }
    leaveCaseOnReturn(state);
}

void returnValue(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    state.emitLeftovers();
    if (state.initialisesScript()) {
        if (value->hasEffect && !value->isVariable) {
            state.emit(value->text + ";");
        }
        return;
    }
    state.emit("return " + value->text + ";");
    leaveCaseOnReturn(state);
}

void throwValue(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    state.emitLeftovers();
    if (!(value->type == 0 && value->text == "*")) {
        state.emit("throw " + value->text + ";");
    }
}

}  // namespace tolvask::handlers

namespace tolvask::handlers {

// A late-bound call by dispatch id: the id is all the bytecode tells of the name.
void callMethod(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ExprItem* receiver = state.pop();
    std::string name = "method" + std::to_string(instruction.index);
    pushWithEffect(state, 0, callText(*receiver, nullptr, name) + arguments);
}

// A call of a method by its index: named by the method's own name when it has one.
void callStatic(BodyState& state, const Instruction& instruction) {
    std::string arguments = argumentList(state, instruction.second, true);
    ExprItem* receiver = state.pop();
    const MethodInfo* method = state.abc.methodAt(instruction.index);
    if (!method) {
        state.rejected = true;
        return;
    }
    const std::string* stored = state.abc.stringAt(method->name);
    std::string name = stored && !stored->empty() ? *stored : "method" + std::to_string(instruction.index);
    // Some compilers store "Class/name" or "ns:name" as a method's own name.
    name = name.substr(name.find_last_of("/:") + 1);
    if (name.empty()) {
        name = "method" + std::to_string(instruction.index);
    }
    pushWithEffect(state, method->return_type, callText(*receiver, nullptr, name) + arguments);
}

}  // namespace tolvask::handlers
