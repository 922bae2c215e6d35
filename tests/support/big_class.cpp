/*
 * Builds its classes through AbcWriter, encoding the method code by hand, and wraps the block in
 * an SWF file.
 */
#include "support/big_class.h"

#include <string>
#include <vector>

#include "support/swf_writer.h"

namespace tolvask::testing {

Bytes bigClassSwf(int methods, int statements) {
    AbcWriter abc;
    // One multiname serves every statement. As the first one added it has index 1, which makes a
    // statement 9 bytes long; 10 statements give a body of 2 + 90 + 1 = 93 bytes.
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
        // The stack is deepest after pushbyte: the object for setproperty, the value read from
        // counter, and the 1.
        body.maxStack = 3;
        abc.addBody(body);
        traits.push_back(methodTrait(abc.qualifiedName("", "step" + std::to_string(i)), method));
    }
    abc.addNamedClass(abc.qualifiedName("big", "Huge"), std::move(traits));
    abc.addSimpleClass("small", "Tiny");
    return swfFile({doAbcTag("big", abc.build()), endTag()});
}

}  // namespace tolvask::testing
