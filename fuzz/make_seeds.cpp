// Writes the fuzz seeds: tiny SWF files, each reaching a different reader of
// the core (plain and compressed files, every multiname kind, traits of every
// kind, method bodies, nested xz and lzma documents, a file cut short).
//
//   make_fuzz_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "support/abc_writer.h"
#include "support/swf_writer.h"

namespace {

using namespace tolvask::testing;

// One ABC block that touches every table: classes in nested and top-level
// packages, names of every multiname kind (a type name that names itself
// among them), names that need replacing, and bodies with exceptions and
// activation slots.
Bytes richAbc() {
    AbcWriter abc;
    abc.addInt(-7);
    abc.addUint(4000000000u);
    abc.addDouble(0.5);

    std::uint32_t intName = abc.qualifiedName("", "int");
    std::uint32_t vectorName = abc.qualifiedName("__AS3__.vec", "Vector");
    std::uint32_t vectorOfInt = abc.addTypeName(vectorName, {intName});
    // Points at itself: rendering must stop somewhere.
    std::uint32_t nextIndex = vectorOfInt + 1;
    abc.addTypeName(vectorName, {nextIndex});
    std::uint32_t publicNs = abc.packageNamespace("");
    std::uint32_t privateNs = abc.addNamespace(0x05, "");
    std::uint32_t nsSet = abc.addNsSet({publicNs, privateNs});
    std::uint32_t lookup = abc.addMultiname(abc.addString("length"), nsSet);
    abc.addRawMultiname(ByteWriter().u8(0x1B).u30(nsSet).take());                // MultinameL
    abc.addRawMultiname(ByteWriter().u8(0x0F).u30(abc.addString("rt")).take());  // RTQName
    abc.addRawMultiname(ByteWriter().u8(0x11).take());                           // RTQNameL
    std::uint32_t oddName = abc.qualifiedName("com.\x01odd", "class");           // both need replacing

    std::uint32_t first = abc.addSimpleClass("com.example.shapes", "Circle");
    abc.addSimpleClass("com.example", "Main");
    abc.addSimpleClass("", "TopLevel");

    // A class with members of each trait kind and a body with a handler.
    std::uint32_t iinit = abc.addMethod({});
    std::uint32_t cinit = abc.addMethod({});
    MethodSpec withParams;
    withParams.paramTypes = {intName, vectorOfInt};
    withParams.returnType = intName;
    withParams.flags = 0x08 | 0x80 | 0x02;
    withParams.options = {{1, 0x03}};
    withParams.paramNames = {abc.addString("a"), abc.addString("b")};
    std::uint32_t method = abc.addMethod(withParams);
    std::uint32_t getter = abc.addMethod({});
    std::uint32_t closure = abc.addMethod({});

    InstanceSpec instance;
    instance.name = oddName;
    instance.superName = first;
    instance.flags = 0x08;
    instance.protectedNs = privateNs;
    instance.interfaces = {lookup};
    instance.iinit = iinit;
    instance.traits = {slotTrait(abc.qualifiedName("", "count"), 1, intName, 1, 0x03),
                       methodTrait(abc.qualifiedName("", "run"), method),
                       methodTrait(abc.qualifiedName("", "size"), getter, 2)};
    TraitSpec constant = slotTrait(abc.qualifiedName("", "LIMIT"), 2, 0, 1, 0x06);
    constant.kind = 0x46;  // const with metadata
    constant.metadata = {abc.addMetadata(abc.addString("Meta"), {{abc.addString("k"), abc.addString("v")}})};
    ClassSpec cls;
    cls.cinit = cinit;
    cls.traits = {constant, TraitSpec{abc.qualifiedName("", "fn"), 5, 0, closure, 0, 0, {}}};
    std::uint32_t index = abc.addClass(instance, cls);

    std::uint32_t init = abc.addMethod({});
    abc.addScript(init, {classTrait(oddName, index, 1)});

    for (std::uint32_t m : {iinit, cinit, getter, closure, init}) {
        abc.addBody(bodyFor(m, {0xD0, 0x30, 0x47}));
    }
    // getlocal0 pushscope; try { pushbyte 1 returnvalue } catch: returnvoid
    BodySpec body = bodyFor(method, {0xD0, 0x30, 0x24, 0x01, 0x48, 0x47});
    body.maxStack = 2;
    body.localCount = 3;
    body.exceptions = {{2, 5, 5, intName, lookup}};
    body.traits = {slotTrait(abc.qualifiedName("", "local"), 1, intName)};
    abc.addBody(body);
    return abc.build();
}

Bytes smallAbc(std::string_view package, std::string_view name) {
    AbcWriter abc;
    abc.addSimpleClass(package, name);
    return abc.build();
}

// A FileAttributes tag, a DefineButton tag (which the reader notes) and the ABC.
std::vector<Bytes> richTags() {
    return {tag(69, {0x08, 0, 0, 0}), tag(7, {1, 0, 0}), doAbcTag("frame1", richAbc()), endTag()};
}

Bytes nestedFile(const Bytes& packed) {
    return swfFile({doAbcTag("outer", smallAbc("outer", "Loader")), defineBinaryDataTag(1, packed), endTag()});
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Bytes inner = swfFile({doAbcTag("inner", smallAbc("inner.pkg", "Hidden")), endTag()}, Compression::Zlib);
    Bytes compressed = swfFile(richTags(), Compression::Zlib);
    const std::pair<const char*, Bytes> seeds[] = {
        {"rich-fws.swf", swfFile(richTags())},
        {"rich-cws.swf", compressed},
        {"nested-xz.swf", nestedFile(xzCompress(inner))},
        {"nested-lzma.swf", nestedFile(lzmaAloneCompress(inner))},
        // Two levels: an xz file inside an xz file.
        {"nested-twice.swf", nestedFile(xzCompress(nestedFile(xzCompress(inner))))},
        {"cws-cut.swf", Bytes(compressed.begin(), compressed.begin() + compressed.size() / 2)},
        {"no-end-tag.swf", swfFile({doAbcTag("", smallAbc("", "Alone"))})},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!writeFile(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
