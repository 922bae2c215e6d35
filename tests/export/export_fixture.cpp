/*
 * Turns the classes of an `AbcWriter` into a parsed SWF with its tree and printer, and gives the
 * export tests lookups and file contents to compare. The constructor builds the tree and the
 * printer from the document, so the document has to be the first member initialized.
 */
#include "export_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/parse_bytes.h"
#include "support/swf_writer.h"

namespace tolvask::testing {
namespace {

TraitClassInfo* find(const ClassTreeNode& node, const std::string& qualifiedName) {
    if (node.kind == ClassTreeNode::Kind::Class && node.qualifiedName == qualifiedName) {
        return node.classTrait;
    }
    for (const auto& child : node.children) {
        if (TraitClassInfo* found = find(*child, qualifiedName)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

ExportDocument::ExportDocument(const AbcWriter& abc)
    : document_(parseBytes(swfFile({doAbcTag("test", abc.build()), endTag()}))),
      tree_(buildClassTree(*document_)),
      printer_(std::make_unique<ClassPrinter>(*document_)) {}

TraitClassInfo& ExportDocument::classNamed(const std::string& qualifiedName) {
    TraitClassInfo* trait = find(*tree_, qualifiedName);
    if (!trait) {
        ADD_FAILURE() << "no class " << qualifiedName;
        // ADD_FAILURE records the failure but doesn't leave the function, and without a trait
        // there is no reference to return.
        throw std::runtime_error("no such class");
    }
    return *trait;
}

std::string fileText(const std::string& path) {
    // Binary mode keeps line ends as stored, so that comparisons are byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void addClassNamed(AbcWriter& abc, std::uint32_t name) {
    abc.addNamedClass(name, {}, 0x01);  // sealed
}

std::uint32_t runtimeQualifiedName(AbcWriter& abc, std::string_view name) {
    return abc.addRawMultiname(ByteWriter().u8(0x0F).u30(abc.addString(name)).take());
}

}  // namespace tolvask::testing
