// The file of a definition a script lists: its package block, and for the
// script's first listed definition what the script keeps outside it: the
// imports that code needs, the file-private classes, functions, variables and
// namespaces, and the statements of the script's initializer.
#pragma once

namespace tolvask {

class AbcFile;
class LineList;
struct PrintContext;
struct TraitsInfo;

// Prints the file of `definition`, a trait of one of the scripts of `abc`,
// into its lines in `context.printedLines`, once, and makes them current. A
// trait no script of `abc` holds prints as its package block alone.
const LineList& printScriptDefinition(PrintContext& context, AbcFile& abc, TraitsInfo& definition);

}  // namespace tolvask
