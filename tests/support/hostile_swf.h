// Small SWF files that analysts open on purpose and that once crashed, hung,
// forged output or cost out of all proportion to their size: the fixtures of
// the hostile-input tests and of bench/make_hostile_swf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// A ZWS file (one DoABC tag named "zws", then `padding` bytes of noise in a
// skipped tag) whose header declares a dictionary of `dictionarySize` bytes
// and, when not zero, a file length of `fileLength`.
Bytes zwsSwf(std::size_t padding, std::uint32_t dictionarySize, std::uint32_t fileLength = 0);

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

// The package of the deep package file: `segments` segments "a.a.a...".
std::string deepPackageName(std::size_t segments);

// One class, "Deep", in a package of `segments` dotted segments; compressed,
// about 200 bytes for 50,000 segments.
Bytes deepPackageSwf(std::size_t segments = 50000);

// A type name nested three deep, nine parts a level, each ending in a QName
// of `leafBytes` letters: rendered in full it would be gigabytes. pkg.Holder
// has a slot and a method of that type; a second class is named by it.
// Compressed, about a kilobyte.
Bytes nestedTypeNameSwf(std::size_t leafBytes = std::size_t{1} << 20);

// A DoABC tag and classes whose names hold a line break (to forge a line
// "  com.evil.Backdoor" in the list), a terminal control sequence (ESC [2J),
// bytes that are no UTF-8, and UTF-8 letters that must stay as they are.
Bytes forgedNamesSwf();

// The names of the classes of forgedNamesSwf, as stored, in the order of the file.
inline constexpr const char* kForgedTagName = "x\n  com.evil.Backdoor";
inline constexpr const char* kForgedClassNames[] = {
    "Evil\n      com.evil.Backdoor",
    "\x1b[2JClear",
    "Bad\xff\xfeUtf8",
    "\xc3\x9cnic\xc3\xb6" "de",
};

struct HostileCase {
    const char* name;  // the file is NAME.swf
    Bytes (*make)();
};

// The files bench/make_hostile_swf writes, at the sizes that hurt.
const std::vector<HostileCase>& hostileCases();

}  // namespace tolvask::testing
