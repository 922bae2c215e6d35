// Properties, scopes and slots.
#include <optional>

#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
#include "engine/steps.h"
#include "engine/vector_literals.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/string_literal.h"

namespace tolvask::handlers {
namespace {

// Kinds that store no name: it comes from the stack.
bool storesNoName(std::uint8_t kind) {
    return kind == MultinameKind::MultinameL || kind == MultinameKind::MultinameLA ||
           kind == MultinameKind::RTQNameL || kind == MultinameKind::RTQNameLA;
}

bool isAttributeKind(std::uint8_t kind) {
    return kind == MultinameKind::QNameA || kind == MultinameKind::MultinameA || kind == MultinameKind::RTQNameA ||
           kind == MultinameKind::RTQNameLA || kind == MultinameKind::MultinameLA;
}

// A property name as the instruction gives it: the parts that come from the
// stack, and whether it names an XML attribute. The source keeps that form
// (`x.@id`, `x.ns::name`); a plain `x.id` would read the child elements.
struct MemberName {
    ExprItem* runtimeName = nullptr;
    ExprItem* runtimeNamespace = nullptr;
    bool attribute = false;
    std::string name;
};

// The any-name `*` (`x.*`, `x.@*`): no name, or the name "*", which is no identifier.
bool isAnyName(const AbcFile& abc, std::uint32_t multiname) {
    const MultinameInfo* m = abc.multinameAt(multiname);
    if (!m || m->kind == MultinameKind::TypeName || storesNoName(m->kind)) {
        return false;
    }
    const std::string* text = abc.stringAt(m->name);
    return m->name == 0 || (text && *text == "*");
}

MemberName popMemberName(BodyState& state, std::uint32_t multiname) {
    ResolvedName resolved = state.context.resolveName(multiname);
    MemberName member;
    member.attribute = isAttributeKind(resolved.kind);
    member.name = isAnyName(state.abc, multiname) ? "*" : state.context.namespaceQualifier(multiname) + resolved.nameText;
    if (resolved.kind == MultinameKind::RTQNameL || resolved.kind == MultinameKind::RTQNameLA) {
        member.runtimeName = state.pop();
        member.runtimeNamespace = state.pop();
    } else {
        member.runtimeName = popRuntimeName(state, resolved.kind);
        if (resolved.kind == MultinameKind::RTQName || resolved.kind == MultinameKind::RTQNameA) {
            member.runtimeNamespace = state.pop();
        }
    }
    return member;
}

// The name as written after the dot: "@", "ns::" and the name, or "[expr]".
std::string nameAfterDot(const MemberName& member) {
    std::string text = member.attribute ? "@" : "";
    if (member.runtimeNamespace) {
        text += receiverText(member.runtimeNamespace->text) + "::";
    }
    if (member.runtimeName) {
        return text + "[" + member.runtimeName->text + "]";
    }
    return text + member.name;
}

// "%s[%s]" with a run-time name, else "%s.%s" (or the name alone without an object).
std::string memberText(const ExprItem& object, const MemberName& member) {
    if (member.runtimeName && !member.attribute && !member.runtimeNamespace) {
        return receiverText(object.text) + "[" + member.runtimeName->text + "]";
    }
    if (object.text.empty()) {
        return nameAfterDot(member);
    }
    return receiverText(object.text) + "." + nameAfterDot(member);
}

// Whether a store may still give a declaration its initial value: only while
// the initializer has printed nothing yet, outside every block.
bool takesInitialValues(BodyState& state) {
    return state.context.initialValueTraits && state.context.currentLines->empty() && state.blockStack.size() == 1;
}

// The slot or const trait `multiname` names among the class's statics (or the
// script's variables), as an initial value the initializer may set: only
// while takesInitialValues holds, and in the order the declarations print, so
// that moving the stores into the declarations changes neither what runs
// first nor what a later value reads. Null for any other store, which prints
// as a statement.
TraitSlotInfo* initialValueSlot(BodyState& state, std::uint32_t multiname) {
    if (!takesInitialValues(state)) {
        return nullptr;
    }
    const TraitList& traits = *state.context.initialValueTraits;
    // Compilers store through a name with a namespace set as often as through
    // the trait's own name: the local names are compared.
    const MultinameInfo* stored = state.abc.multinameAt(multiname);
    const std::string* storedName = stored ? state.abc.stringAt(stored->name) : nullptr;
    if (!storedName) {
        return nullptr;
    }
    for (std::size_t position = state.initialValuesFrom; position < traits.size(); ++position) {
        const auto& trait = traits[position];
        const MultinameInfo* declared = state.abc.multinameAt(trait->name);
        const std::string* declaredName = declared ? state.abc.stringAt(declared->name) : nullptr;
        // ASC 2.0 sets the metadata bit on slots too: the kind is its low bits.
        if ((trait->baseKind() == TraitKind::Slot || trait->baseKind() == TraitKind::Const) && declaredName &&
            *declaredName == *storedName) {
            state.initialValuesFrom = position + 1;
            return static_cast<TraitSlotInfo*>(trait.get());
        }
    }
    return nullptr;
}

std::uint32_t slotIdOf(const TraitsInfo& trait) {
    switch (trait.baseKind()) {
    case TraitKind::Slot:
    case TraitKind::Const: return static_cast<const TraitSlotInfo&>(trait).slot_id;
    case TraitKind::Class: return static_cast<const TraitClassInfo&>(trait).slot_id;
    case TraitKind::Function: return static_cast<const TraitFunctionInfo&>(trait).slot_id;
    default: return 0;
    }
}

std::uint32_t slotType(const TraitsInfo& trait) {
    std::uint8_t kind = trait.baseKind();
    return kind == TraitKind::Slot || kind == TraitKind::Const ? static_cast<const TraitSlotInfo&>(trait).type_name : 0;
}

// The script this body initialises, if it is a script initialiser. Such a body
// runs with no scope around it: its "this" and its first scope are the global
// object.
const ScriptInfo* initialisedScript(BodyState& state) {
    if (state.nested) {
        return nullptr;
    }
    for (const ScriptInfo& script : state.abc.scripts) {
        state.spend(1);
        if (script.init == state.methodIndex) {
            return &script;
        }
    }
    return nullptr;
}

// The script whose global object the body sees: the one it initialises, or
// the one that defines the class being printed. Its traits are the slots of
// that global object.
const ScriptInfo* scriptOfClass(BodyState& state) {
    if (const ScriptInfo* script = state.context.currentScript) {
        return script;
    }
    if (const ScriptInfo* script = initialisedScript(state)) {
        return script;
    }
    const ClassInfo* cls = state.context.currentClassInfo;
    const auto& classes = state.abc.classes;
    if (!cls || classes.empty() || cls < classes.data() || cls >= classes.data() + classes.size()) {
        return nullptr;
    }
    auto index = static_cast<std::uint32_t>(cls - classes.data());
    for (const ScriptInfo& script : state.abc.scripts) {
        for (const auto& trait : script.traits) {
            if (trait->baseKind() == TraitKind::Class &&
                static_cast<const TraitClassInfo&>(*trait).classi == index) {
                return &script;
            }
        }
    }
    return nullptr;
}

// The class, package variable or function in slot `slotId` of the global scope.
const TraitsInfo* globalSlot(BodyState& state, std::uint32_t slotId) {
    const ScriptInfo* script = scriptOfClass(state);
    if (!script || slotId == 0) {
        return nullptr;
    }
    for (const auto& trait : script->traits) {
        if (slotIdOf(*trait) == slotId) {
            return trait.get();
        }
    }
    return nullptr;
}

// Whether a getslot or setslot object is the global object: what a find or
// getglobalscope leaves, or register 0 of a script initialiser.
bool isGlobalObject(BodyState& state, const ExprItem& object) {
    if (object.scopeKind == ExprItem::FoundScope) {
        return true;
    }
    return &object == state.registers[0] && initialisedScript(state) != nullptr;
}

// The value of a parameter as the method received it, stored into the
// activation's slot of its own name: ASC's copy of a parameter a closure sees.
bool isParameterCopy(const BodyState& state, const ExprItem& value, const std::string& slotName) {
    if (value.text != slotName) {
        return false;
    }
    for (std::size_t reg = 1; reg <= state.names.parameters.size() && reg < state.registers.size(); ++reg) {
        if (state.registers[reg] == &value) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The object a find leaves is whichever scope holds the name: the source wrote
// the name alone, so its receiver prints as nothing. Writing "this" or the
// class in front would change what it means: a global (Math, int, NaN) is no
// member, a static is no property of an instance, and a closure's "this" is
// not the method's.
void findProperty(BodyState& state, const Instruction& instruction) {
    popRuntimeName(state, state.context.resolveName(instruction.index).kind);
    ExprItem* scope = state.make(instruction.index, "");
    scope->scopeKind = ExprItem::FoundScope;
    state.push(scope);
}

void getLex(BodyState& state, const Instruction& instruction) {
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* item = state.make(instruction.index, (isAttributeKind(name.kind) ? "@" : "") +
                                                       state.context.namespaceQualifier(instruction.index) +
                                                       name.nameText);
    item->scopeKind = ExprItem::FixedName;
    state.push(item);
}

void getProperty(BodyState& state, const Instruction& instruction) {
    MemberName member = popMemberName(state, instruction.index);
    ExprItem* object = state.pop();
    // A receiver named like the property (`fixed.fixed`) is still written: only
    // a found scope, which prints as nothing, leaves the name alone.
    ExprItem* item = state.make(0, memberText(*object, member));
    item->hasEffect = true;
    state.push(item);
}

void getSuper(BodyState& state, const Instruction& instruction) {
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    state.pop();
    std::string text = runtimeName ? "super[" + runtimeName->text + "]" : "super." + name.nameText;
    state.push(state.make(instruction.index, std::move(text)));
}

void setSuper(BodyState& state, const Instruction& instruction) {
    ResolvedName name = state.context.resolveName(instruction.index);
    ExprItem* value = state.pop();
    ExprItem* runtimeName = popRuntimeName(state, name.kind);
    state.pop();
    std::string target = runtimeName ? "super[" + runtimeName->text + "]" : "super." + name.nameText;
    state.emit(target + " = " + value->text + ";");
}

void getDescendants(BodyState& state, const Instruction& instruction) {
    MemberName member = popMemberName(state, instruction.index);
    ExprItem* object = state.pop();
    std::string text = receiverText(object->text);
    if (member.runtimeName && !member.attribute && !member.runtimeNamespace) {
        // x..[name] is no expression: the method says the same.
        text += ".descendants(" + member.runtimeName->text + ")";
    } else {
        text += ".." + nameAfterDot(member);
    }
    state.push(state.makeTyped("XMLList", std::move(text)));
}

void deleteProperty(BodyState& state, const Instruction& instruction) {
    MemberName member = popMemberName(state, instruction.index);
    ExprItem* object = state.pop();
    ExprItem* item = state.make(state.abc.booleanType, "delete " + memberText(*object, member));
    item->hasEffect = true;  // a discarded delete still prints as a statement
    state.push(item);
}

void setProperty(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    MemberName member = popMemberName(state, instruction.index);
    ExprItem* object = state.pop();
    // A store on the class itself: found by name, the class object the
    // initializer runs on, or the class by its name (Haxe).
    bool onClass = (object->text.empty() || object == state.registers[0] ||
                    object->text == state.context.currentClassName) &&
                   state.conditionPrefix.empty();
    if (value->definesItself) {
        return;  // a script defining its class: the class prints on its own
    }
    std::string valueText = state.conditionPrefix + value->text;
    state.conditionPrefix.clear();
    if (state.isStatic && state.isInitializer && !member.runtimeName && !member.runtimeNamespace && onClass) {
        if (TraitSlotInfo* slot = initialValueSlot(state, instruction.index)) {
            state.context.slotValues[slot] = value->text;
            return;
        }
    }
    if (valueText.size() == value->text.size() && fillVectorLiteral(state, object, member.runtimeName, *value)) {
        return;
    }
    // The prefix of a conditional value was taken into the text: no step then.
    std::string target = memberText(*object, member);
    if (state.innermost().iteration && isIterationValue(*value)) {
        // "for(this.key in o)", "for each(list[0] in o)": the loop's
        // variable is a property.
        ExprItem* variable = state.make(0, target);
        variable->isVariable = true;
        storeLoopVariable(state, variable, value->text == "__nextname");
        return;
    }
    if (valueText.size() == value->text.size() && foldStepIntoCopy(state, *value, target, 0)) {
        return;
    }
    if (valueText.size() == value->text.size() && value->stepped && value->stepped->text == target) {
        state.emit(target + (value->step > 0 ? "++;" : "--;"));
        return;
    }
    state.emit(target + " = " + valueText + ";");
}

void pushScope(BodyState& state, const Instruction&) { state.context.scopeList.push_back(state.pop()); }

void pushWith(BodyState& state, const Instruction&) {
    ExprItem* object = state.pop();
    state.context.scopeList.push_back(object);
    state.emit("with(" + object->text + ")");
    state.context.currentLines->appendBrace(state.statementIndent(), true);
    state.blockStack.emplace_back(BlockKind::With, 0);
}

void popScope(BodyState& state, const Instruction&) {
    if (state.blockStack.size() > 1 && state.innermost().kind == BlockKind::With) {
        state.blockStack.pop_back();
        state.context.currentLines->appendBrace(state.statementIndent(), false);
    }
}

// Whatever scopes the body pushed, this is the script's object: what is read
// from it is a class, package variable or function named alone.
void getGlobalScope(BodyState& state, const Instruction&) {
    ExprItem* global = state.make(0, "");
    global->scopeKind = ExprItem::FoundScope;
    global->isGlobalScope = true;
    state.push(global);
}

void getScopeObject(BodyState& state, const Instruction& instruction) {
    auto& scopes = state.context.scopeList;
    // A closure that pushed scopes of its own counts from them; one that did
    // not reads the scopes of the body around it.
    std::size_t at = state.scopeBase + instruction.byte;
    if (at >= scopes.size()) {
        at = instruction.byte;
    }
    if (at >= scopes.size()) {
        state.push(state.make(0, ""));
        return;
    }
    ExprItem* item = scopes[at];
    if (item->scopeKind != ExprItem::ActivationOrClass) {
        state.context.resolveName(item->type);
    }
    state.push(item);
}

void getSlot(BodyState& state, const Instruction& instruction) {
    ExprItem* object = state.pop();
    TraitSlotInfo* slot = AbcFile::findSlotTrait(state.body, instruction.index);
    // The caught value lives in the catch's scope: a slot of the same id on
    // an activation (the body's own, whose locals are slots once a catch
    // needs one, or a closure's) is a variable of that body, and one on the
    // global object a variable of the script.
    const bool onActivation = object->scopeKind == ExprItem::ActivationOrClass || object->isGlobalScope;
    if (state.catchBlockOpen() && state.catchSlotCaptured && state.catchSlotItem &&
        state.catchSlotId == instruction.index && !onActivation) {
        state.push(state.catchSlotItem);
    } else if (isGlobalObject(state, *object) && globalSlot(state, instruction.index)) {
        const TraitsInfo* global = globalSlot(state, instruction.index);
        ExprItem* item = state.make(slotType(*global), state.context.resolvedNameText(global->name));
        item->scopeKind = ExprItem::FixedName;
        state.push(item);
    } else if (slot) {
        state.push(state.make(slot->type_name, state.context.resolvedNameText(slot->name)));
    } else {
        state.push(state.make(0, ""));
    }
}

void setSlot(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    std::string typeText = state.context.resolvedNameText(value->type);
    ExprItem* object = state.pop();
    if (isGlobalObject(state, *object)) {
        // A variable of the script, declared with it: a plain store, or the
        // declaration's initial value while the initializer may give one.
        if (const TraitsInfo* global = globalSlot(state, instruction.index)) {
            if (value->definesItself) {
                return;
            }
            if (state.isStatic && state.isInitializer && state.conditionPrefix.empty()) {
                if (TraitSlotInfo* slot = initialValueSlot(state, global->name)) {
                    state.context.slotValues[slot] = value->text;
                    return;
                }
            }
            std::string target = state.context.resolvedNameText(global->name);
            if (state.conditionPrefix.empty()) {
                if (foldStepIntoCopy(state, *value, target, slotType(*global))) {
                    return;
                }
                if (value->stepped && value->stepped->text == target) {
                    state.emit(target + (value->step > 0 ? "++;" : "--;"));
                    return;
                }
            }
            std::string valueText = state.conditionPrefix + value->text;
            state.conditionPrefix.clear();
            state.emit(target + " = " + valueText + ";");
            return;
        }
    }
    TraitSlotInfo* slot = AbcFile::findSlotTrait(state.body, instruction.index);
    bool inCatch = state.catchBlockOpen();
    if (slot && (!inCatch || state.catchSlotCaptured)) {
        std::string name = state.context.resolvedNameText(slot->name);
        if (state.innermost().iteration) {
            // The variable of a for-each loop, kept in an activation slot.
            bool overNames = value->text == "__nextname";
            value->text = name;
            storeLoopVariable(state, value, overNames);
            return;
        }
        bool declared = !state.context.declareSlot(slot);
        if (!declared && isParameterCopy(state, *value, name)) {
            return;  // the parameter is the variable: the source declared it once, in the header
        }
        // "fuel--" whose old value a test or an expression goes on to read,
        // as for a variable of the script.
        if (declared && state.conditionPrefix.empty() && foldStepIntoCopy(state, *value, name, slot->type_name)) {
            return;
        }
        state.emit(declared ? name + " = " + value->text + ";"
                            : "var " + name + ":" + typeText + " = " + value->text + ";");
    } else if (inCatch) {
        // The store of the caught exception into the catch scope: held back.
        state.catchSlotCaptured = true;
        state.catchSlotId = instruction.index;
        state.catchSlotItem = value;
    }
}

}  // namespace tolvask::handlers

namespace tolvask::handlers {

// The scope objects outside a closure are not known here: the value is left
// unnamed, as getscopeobject leaves one past the scope list.
void getOuterScope(BodyState& state, const Instruction&) { state.push(state.make(0, "")); }

// The global object's slots carry no names the body can see.
void getGlobalSlot(BodyState& state, const Instruction& instruction) {
    state.push(state.make(0, "_globalSlot" + std::to_string(instruction.index)));
}

void setGlobalSlot(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    state.emit("_globalSlot" + std::to_string(instruction.index) + " = " + value->text + ";");
}

}  // namespace tolvask::handlers
