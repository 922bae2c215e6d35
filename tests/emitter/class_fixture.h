// Classes built with the ABC writer, parsed as a SWF file and printed, for the
// emitter's tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "support/abc_writer.h"
#include "swf/swf_document.h"

namespace tolvask::testing {

// Specs without designated initializers, which warn about the members left out.
MethodSpec methodOf(std::vector<std::uint32_t> paramTypes, std::uint32_t returnType = 0, std::uint8_t flags = 0);
// A sealed class unless `flags` says otherwise.
InstanceSpec instanceOf(std::uint32_t name, std::uint8_t flags = 0x01);
ClassSpec classOf(std::uint32_t cinit, std::vector<TraitSpec> traits = {});

// getlocal0, pushscope, returnvoid: a body the engine prints as nothing.
Bytes emptyBodyCode();

// A method with that body.
std::uint32_t addEmptyMethod(AbcWriter& abc, const MethodSpec& method = {});

// A class with empty initializers if none are given, listed by a script of its own.
std::uint32_t addClassWithScript(AbcWriter& abc, InstanceSpec instance, ClassSpec cls = {});

// The lines as a file has them, without the line endings: TABs for the
// indent of a non-empty text, nothing for an empty one.
std::vector<std::string> lineTexts(const LineList& lines);

// One SWF file with one DoABC tag, parsed, with a printer over it.
class PrintedDocument {
public:
    explicit PrintedDocument(const AbcWriter& abc);

    AbcFile& abc() { return *document_->swfFile->abcFiles.at(0); }
    ClassPrinter& printer() { return *printer_; }
    PrintContext& context() { return printer_->context(); }
    // The class traits of the scripts, in file order.
    TraitClassInfo& classTrait(std::size_t index = 0);
    std::vector<std::string> print(std::size_t index = 0) { return lineTexts(printer_->printClass(classTrait(index))); }

private:
    std::unique_ptr<SwfDocument> document_;
    std::unique_ptr<ClassPrinter> printer_;
};

// The lines of the first class of `abc`.
std::vector<std::string> printFirstClass(const AbcWriter& abc);

}  // namespace tolvask::testing
