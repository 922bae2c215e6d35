// Small SWF files that cost out of all proportion to their size when read
// without limits: the fixtures of the load-limit tests and of
// bench/make_hostile_swf.
#pragma once

#include <cstdint>
#include <vector>

#include "support/swf_writer.h"

namespace tolvask::testing {

// The tables a hostile ABC block can fill with entries that cost far more
// memory than their bytes.
enum class CheapTable { Strings, Multinames, NsSets, Methods, Traits, Bodies };

// The name of the DoABC tag of hostileEntriesSwf.
inline constexpr const char* kHostileTagName = "hostile";

// A CWS file with one DoABC block whose `table` holds `count` entries of the
// smallest kind (an empty string, a multiname with no payload, ...).
Bytes hostileEntriesSwf(CheapTable table, std::uint32_t count);

// An lzma-alone stream of a SWF (one DoABC tag named "lzma", then 300 KB in a
// skipped tag) in DefineBinaryData [7] whose header declares a dictionary of
// `dictionarySize` bytes.
Bytes hugeDictionarySwf(std::uint32_t dictionarySize);

// `depth` documents, each in a DefineBinaryData [1] (xz) of the one around it;
// the innermost holds a DoABC tag named "inner".
Bytes nestedChainSwf(unsigned depth);

// `count` DefineBinaryData tags side by side (ids 1, 2, ...), each an xz SWF.
Bytes manyNestedSwf(unsigned count);

// DefineBinaryData [3] holding an xz SWF that decodes to `decodedSize` bytes
// (a DefineBinaryData tag of zeros in it), then `padding` in a tag no reader
// claims (SetBackgroundColor), which makes the file larger.
Bytes nestedBombSwf(std::uint32_t decodedSize, const Bytes& padding = {});

// DefineBinaryData [4] holding xz data of `size` zero bytes: no SWF.
Bytes nestedNotSwfSwf(std::uint32_t size);

// An uncompressed file cut inside its DoABC tag, after `keep` bytes.
Bytes cutShortSwf(std::size_t keep);

struct HostileCase {
    const char* name;  // the file is NAME.swf
    Bytes (*make)();
};

// The files bench/make_hostile_swf writes, at the sizes that hurt.
const std::vector<HostileCase>& hostileCases();

}  // namespace tolvask::testing
