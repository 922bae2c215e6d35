// The copier: turns a SWF source into a stream of uncompressed SWF bytes.
#pragma once

#include <atomic>
#include <cstdint>

#include "swf/fd.h"
#include "swf/load_report.h"

namespace tolvask {

// Reads `source` to its end and writes the uncompressed SWF bytes to `sink`:
// an "FWS" file as it is; a "CWS" or "ZWS" file with its first 8 header bytes
// as stored (the walk reads only the file length from them) and the
// body inflated or LZMA-decoded, as long as its header says. Anything else
// writes nothing and reads no further than the header. Both descriptors are closed on return, which tells the reader
// of `sink` that the stream has ended (and a writer feeding `source` that
// nobody reads any more).
void copyToPipe(UniqueFd source, UniqueFd sink, LoadReport& report);

// The same, counting every byte read from the source in `arrived` (when not
// null) as it arrives.
void copyCountingToPipe(UniqueFd source, UniqueFd sink, LoadReport& report, std::atomic<std::uint64_t>* arrived);

}  // namespace tolvask
