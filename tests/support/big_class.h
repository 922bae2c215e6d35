// An SWF file with one class of many long methods: what the source view's
// tests and benchmark select to keep a print under way.
#pragma once

#include "support/abc_writer.h"

namespace tolvask::testing {

// big.Huge: `methods` methods step0, step1, ... of `statements` statements
// each (this.counter = this.counter + 1); and small.Tiny, an empty class.
// One DoABC tag, "big".
Bytes bigClassSwf(int methods, int statements);

}  // namespace tolvask::testing
