// What the fuzz targets share: opening a document from bytes in memory, and
// printing every class of it the way export does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "swf/swf_document.h"

namespace tolvask::fuzzing {

// Parses `size` bytes as a SWF file read from an in-memory descriptor, nested
// documents included. Null when no descriptor could be made.
std::unique_ptr<SwfDocument> parseDocument(const std::uint8_t* data, std::size_t size);

// Prints every class of the document and of the documents nested in it with
// one printer, as export does: the lines rendered as written, the file name
// worked out. Returns the printer's document for further use.
void printEveryClass(SwfDocument& document);

}  // namespace tolvask::fuzzing
