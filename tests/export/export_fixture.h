// A parsed SWF file with its class tree and a printer, for the export tests.
#pragma once

#include <memory>
#include <string>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "support/abc_writer.h"
#include "swf/swf_document.h"

namespace tolvask::testing {

class ExportDocument {
public:
    explicit ExportDocument(const AbcWriter& abc);

    // The first class of that qualified name in tree order; fails the test when there is none.
    TraitClassInfo& classNamed(const std::string& qualifiedName);
    ClassPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<SwfDocument> document_;
    std::unique_ptr<ClassTreeNode> tree_;
    std::unique_ptr<ClassPrinter> printer_;
};

// The whole content of a file, or "<missing>".
std::string fileText(const std::string& path);

// A class listed by a script of its own, whose instance name is the multiname
// `name` (of any kind), with empty initializers.
void addClassNamed(AbcWriter& abc, std::uint32_t name);

// An RTQName: its name text is used as stored, without any check.
std::uint32_t runtimeQualifiedName(AbcWriter& abc, std::string_view name);

}  // namespace tolvask::testing
