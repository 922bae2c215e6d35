// Parses SWF bytes held in memory, as a document read from a descriptor.
#pragma once

#include <memory>
#include <string>

#include "support/abc_writer.h"
#include "swf/swf_document.h"

namespace tolvask::testing {

// The document's source is an in-memory file holding `bytes`; DefineButton
// lines go to `tagLog` when one is given.
std::unique_ptr<SwfDocument> parseBytes(const Bytes& bytes, const std::string& name = "test.swf",
                                        TagLog tagLog = {});

// The same bytes delivered through a pipe in pieces of `pieceSize` bytes by a
// writer thread, as a nested document receives them.
std::unique_ptr<SwfDocument> parseBytesThroughPipe(const Bytes& bytes, std::size_t pieceSize);

}  // namespace tolvask::testing
