// Writes an SWF file whose class big.Huge has METHODS methods of STATEMENTS
// statements each (tests/support/big_class.h), for the benchmark of the
// source view (bench/gui_first_source.sh); small.Tiny beside it is empty.
//
//   make_big_class_swf OUTPUT.swf [METHODS] [STATEMENTS]
//
// Defaults: 4000 methods of 40 statements (about 8 MB of source).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/big_class.h"

using namespace tolvask::testing;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_big_class_swf OUTPUT.swf [METHODS] [STATEMENTS]\n");
        return 2;
    }
    int methods = argc > 2 ? std::atoi(argv[2]) : 4000;
    int statements = argc > 3 ? std::atoi(argv[3]) : 40;
    Bytes swf = bigClassSwf(methods, statements);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(swf.data()), static_cast<std::streamsize>(swf.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
