// The copier: turns a SWF source into a stream of uncompressed SWF bytes.
#pragma once

#include "swf/fd.h"
#include "swf/load_report.h"

namespace tolvask {

// Reads `source` to its end and writes the uncompressed SWF bytes to `sink`:
// an "FWS" file as it is, a "CWS" file with its 8 header bytes as stored and
// the body inflated. Anything else writes nothing. Both descriptors are closed
// on return, which tells the reader of `sink` that the stream has ended.
// The source is always drained, so a writer feeding it never meets a closed pipe.
void copyToPipe(UniqueFd source, UniqueFd sink, LoadReport& report);

}  // namespace tolvask
