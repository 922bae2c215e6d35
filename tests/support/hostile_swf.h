// Small SWF files that analysts open on purpose and that once crashed, hung
// or forged output: for tests, and written out by bench/make_hostile_swf.
#pragma once

#include <cstddef>
#include <string>

#include "support/abc_writer.h"

namespace tolvask::testing {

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

}  // namespace tolvask::testing
