#include "names/multiname_text.h"

#include "abc/abc_file.h"
#include "names/obfuscated_names.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// Type names nest (Vector.<Vector.<int>>); a damaged file can make them loop
// or fan out, so both the depth and the parts rendered for one name are bounded.
constexpr int kMaxTypeNameDepth = 16;
constexpr int kMaxTypeNameParts = 1024;

void renderNamespace(AbcFile& abc, std::uint32_t namespaceIndex, MultinameText& out) {
    const NamespaceInfo* ns = abc.namespaceAt(namespaceIndex);
    if (!ns) {
        return;
    }
    out.namespaceText = namespaceString(abc, ns->name);
    out.namespaceKind = ns->kind;
    out.namespaceNameIndex = ns->name;
    sanitizeNamespaceName(abc, out.namespaceText, namespaceIndex, ns->name);
}

void renderFirstOfSet(AbcFile& abc, std::uint32_t setIndex, MultinameText& out) {
    const std::span<const std::uint32_t>* set = abc.nsSetAt(setIndex);
    if (set && !set->empty()) {
        renderNamespace(abc, set->front(), out);
    }
}

void renderLocalName(AbcFile& abc, std::uint32_t stringIndex, MultinameText& out) {
    out.nameText = nameString(abc, stringIndex);
    sanitizeLocalName(abc, out.nameText, stringIndex, stringIndex);
}

MultinameText render(AbcFile& abc, std::uint32_t index, int depth, int& partsLeft) {
    MultinameText out;
    if (index == 0) {
        out.nameText = "*";
        return out;
    }
    const MultinameInfo* m = abc.multinameAt(index);
    if (!m) {
        return out;
    }
    out.kind = m->kind;
    switch (m->kind) {
    case MultinameKind::QName:
    case MultinameKind::QNameA:
        renderNamespace(abc, m->ns, out);
        renderLocalName(abc, m->name, out);
        break;
    case MultinameKind::Multiname:
    case MultinameKind::MultinameA:
        renderFirstOfSet(abc, m->nsSet, out);
        renderLocalName(abc, m->name, out);
        break;
    case MultinameKind::RTQName:
    case MultinameKind::RTQNameA:
        out.nameText = nameString(abc, m->name);
        break;
    case MultinameKind::MultinameL:
    case MultinameKind::MultinameLA:
        renderFirstOfSet(abc, m->nsSet, out);
        break;
    case MultinameKind::TypeName: {
        if (!m->typeName) {
            break;
        }
        const TypeNameInfo& typeName = *m->typeName;
        auto part = [&](std::uint32_t partIndex) {
            MultinameText inner;
            if (depth >= kMaxTypeNameDepth || partsLeft <= 0) {
                inner.nameText = "*";
            } else {
                --partsLeft;
                inner = render(abc, partIndex, depth + 1, partsLeft);
            }
            // A few long names, repeated, would make a text of gigabytes from
            // a file of one: once the text is as long as any text may be, no
            // further part is rendered (the caller cuts it to the bound).
            if (out.nameText.size() + inner.nameText.size() >= kMaxTextLength) {
                partsLeft = 0;
            }
            out.namespaceText = inner.namespaceText;
            out.namespaceKind = inner.namespaceKind;
            return inner.nameText;
        };
        out.nameText = part(typeName.base);
        out.nameText += ".<";
        for (std::size_t i = 0; i < typeName.params.size() && partsLeft > 0; ++i) {
            if (i > 0) {
                out.nameText += ", ";
            }
            out.nameText += part(typeName.params[i]);
        }
        out.nameText += ">";
        out.namespaceNameIndex = 0;
        break;
    }
    default:
        break;
    }
    return out;
}

}  // namespace

MultinameText multinameText(AbcFile& abc, std::uint32_t index) {
    int partsLeft = kMaxTypeNameParts;
    MultinameText text = render(abc, index, 0, partsLeft);
    boundText(text.nameText);
    return text;
}

}  // namespace tolvask
