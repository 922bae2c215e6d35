// A class or interface as ActionScript source: the package block with the
// imports, the declaration, its fields, constants, static initializer code,
// constructor and methods.
#pragma once

#include "structure/output_lines.h"
#include "structure/print_context.h"

namespace tolvask {

class AbcFile;
class SwfDocument;
struct TraitClassInfo;
struct TraitsInfo;

// Prints the class of `trait` (of the file `trait.owner`) into its own lines in
// `context.printedLines`, once: a class printed before is only made current
// again. Afterwards `context.currentLines` is the class's lines. A class
// without a name, or whose index lies outside the file's classes, prints as
// no lines.
void printClass(PrintContext& context, int indent, TraitClassInfo& trait);

// Appends the declaration of a class its file keeps outside the package block
// to `context.currentLines` at `indent`: no access word, no package. A class
// of another file, without a name or records prints nothing.
void printFilePrivateClass(PrintContext& context, int indent, TraitClassInfo& trait);

// Prints the classes of one opened document and of the documents nested in
// it, which share its printing context, so each class is decompiled once.
class ClassPrinter {
public:
    explicit ClassPrinter(SwfDocument& document);
    ClassPrinter(const ClassPrinter&) = delete;
    ClassPrinter& operator=(const ClassPrinter&) = delete;

    // The file of a definition a script of `abc` lists (a class, or a
    // package-level function, variable, constant or namespace): its package
    // block and, for the script's first listed definition, what the script
    // keeps outside the package block.
    const LineList& printDefinition(AbcFile& abc, TraitsInfo& definition);
    // The file of a class: printDefinition of its file.
    const LineList& printClass(TraitClassInfo& trait);

    // Drops the printed lines of a definition that will not be needed again;
    // a later print prints it anew.
    void forget(TraitsInfo& definition);

    SwfDocument& document() { return document_; }
    PrintContext& context() { return context_; }

private:
    SwfDocument& document_;
    PrintContext context_;
};

}  // namespace tolvask
