// Properties, scopes and slots.
#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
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
    member.name = isAnyName(state.abc, multiname) ? "*" : resolved.nameText;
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

TraitSlotInfo* classSlotNamed(BodyState& state, std::uint32_t multiname) {
    ClassInfo* cls = state.context.currentClassInfo;
    if (!cls) {
        return nullptr;
    }
    for (const auto& trait : cls->traits) {
        if ((trait->kind == TraitKind::Slot || trait->kind == TraitKind::Const) && trait->name == multiname) {
            return static_cast<TraitSlotInfo*>(trait.get());
        }
    }
    return nullptr;
}

}  // namespace

void findPropStrict(BodyState& state, const Instruction& instruction) {
    std::uint8_t kind = state.context.resolveName(instruction.index).kind;
    popRuntimeName(state, kind);
    ExprItem* self = state.registers[0];
    // An attribute found through the scopes is one of a with or filter
    // object (`@kind`), never one of "this".
    state.push(self && !isAttributeKind(kind) ? self : state.make(0, ""));
}

void findProperty(BodyState& state, const Instruction& instruction) {
    popRuntimeName(state, state.context.resolveName(instruction.index).kind);
    state.push(state.make(instruction.index, ""));
}

void getLex(BodyState& state, const Instruction& instruction) {
    ResolvedName name = state.context.resolveName(instruction.index);
    state.push(state.make(instruction.index, (isAttributeKind(name.kind) ? "@" : "") + name.nameText));
}

void getProperty(BodyState& state, const Instruction& instruction) {
    MemberName member = popMemberName(state, instruction.index);
    ExprItem* object = state.pop();
    std::string text;
    if (member.runtimeName || member.runtimeNamespace || member.attribute || object->text != member.name) {
        text = memberText(*object, member);
    } else {
        text = member.name;
    }
    ExprItem* item = state.make(0, std::move(text));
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
    std::string valueText = state.conditionPrefix + value->text;
    state.conditionPrefix.clear();
    if (state.isStatic && state.isInitializer) {
        // The static initializer's stores become the initial values of the static variables.
        if (TraitSlotInfo* slot = classSlotNamed(state, instruction.index)) {
            state.context.slotValues[slot] = value->text;
        }
        return;
    }
    state.emit(memberText(*object, member) + " = " + valueText + ";");
}

void defaultXmlNamespace(BodyState& state, const Instruction& instruction) {
    const std::string* uri = state.abc.stringAt(instruction.index);
    if (!uri) {
        state.rejected = true;
        return;
    }
    state.emit("default xml namespace = " + quoteString(*uri) + ";");
}

void defaultXmlNamespaceLate(BodyState& state, const Instruction&) {
    state.emit("default xml namespace = " + state.pop()->text + ";");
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

void getGlobalScope(BodyState& state, const Instruction&) {
    auto& scopes = state.context.scopeList;
    state.push(scopes.empty() ? state.make(0, "") : scopes.front());
}

void getScopeObject(BodyState& state, const Instruction& instruction) {
    auto& scopes = state.context.scopeList;
    if (instruction.byte >= scopes.size()) {
        state.push(state.make(0, ""));
        return;
    }
    ExprItem* item = scopes[instruction.byte];
    if (item->scopeKind != ExprItem::ActivationOrClass) {
        state.context.resolveName(item->type);
    }
    state.push(item);
}

void getSlot(BodyState& state, const Instruction& instruction) {
    state.pop();
    TraitSlotInfo* slot = AbcFile::findSlotTrait(state.body, instruction.index);
    if (state.catchBlockOpen() && state.catchSlotCaptured && state.catchSlotId == instruction.index) {
        state.push(state.catchSlotItem);
    } else if (slot) {
        state.push(state.make(slot->type_name, state.context.resolvedNameText(slot->name)));
    } else {
        state.push(state.make(0, ""));
    }
}

void setSlot(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    std::string typeText = state.context.resolvedNameText(value->type);
    state.pop();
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
        bool declared = !state.context.declaredSlots.insert(slot).second;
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
