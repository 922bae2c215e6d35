// Small files that cost a decompiler far more than their size: each holds one
// class "Hostile" whose printing the work and text bounds must stop. The
// emitter's tests print them; write_hostile_swf writes them as SWF files for
// timing and for the fuzzers' regression seeds.
#pragma once

#include <string>
#include <vector>

#include "support/abc_writer.h"

namespace tolvask::testing {

struct HostileClass {
    std::string name;  // the file name without ".swf"
    std::string what;
    AbcWriter abc;
    // The marker the bounded class must print.
    std::string marker;
};

std::vector<HostileClass> hostileClasses();

// The SWF file of one of them.
Bytes hostileSwf(const HostileClass& hostile);

}  // namespace tolvask::testing
