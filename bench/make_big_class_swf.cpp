// Writes an SWF file whose class big.Huge has METHODS methods of STATEMENTS
// statements each (this.counter = this.counter + 1), for the benchmark of
// the source view (bench/gui_first_source.sh); small.Tiny beside it is empty.
//
//   make_big_class_swf OUTPUT.swf [METHODS] [STATEMENTS]
//
// Defaults: 4000 methods of 40 statements (about 8 MB of source).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/abc_writer.h"
#include "support/swf_writer.h"

using namespace tolvask::testing;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_big_class_swf OUTPUT.swf [METHODS] [STATEMENTS]\n");
        return 2;
    }
    int methods = argc > 2 ? std::atoi(argv[2]) : 4000;
    int statements = argc > 3 ? std::atoi(argv[3]) : 40;
    AbcWriter abc;
    std::uint32_t counter = abc.qualifiedName("", "counter");
    std::vector<TraitSpec> traits;
    for (int i = 0; i < methods; ++i) {
        std::uint32_t method = abc.addMethod({});
        ByteWriter code;
        code.u8(0xD0).u8(0x30);  // getlocal0, pushscope
        for (int j = 0; j < statements; ++j) {
            // getlocal0, getlocal0, getproperty counter, pushbyte 1, add, setproperty counter
            code.u8(0xD0).u8(0xD0).u8(0x66).u30(counter).u8(0x24).u8(1).u8(0xA0).u8(0x61).u30(counter);
        }
        code.u8(0x47);  // returnvoid
        BodySpec body = bodyFor(method, code.take());
        body.maxStack = 3;
        abc.addBody(body);
        traits.push_back(methodTrait(abc.qualifiedName("", "step" + std::to_string(i)), method));
    }
    abc.addNamedClass(abc.qualifiedName("big", "Huge"), std::move(traits));
    abc.addSimpleClass("small", "Tiny");
    Bytes swf = swfFile({doAbcTag("big", abc.build()), endTag()});
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(swf.data()), static_cast<std::streamsize>(swf.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
