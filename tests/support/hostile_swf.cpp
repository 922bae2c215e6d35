/*
 * Builds SWF files whose decoded size, declared sizes or names are extreme next to their bytes on
 * disk. The builders make ABC blocks with AbcWriter, or by hand in hostileEntriesSwf, wrap them in
 * tags and let swfFile add the header and compression. Nested files put a finished document inside
 * a DefineBinaryData tag of another. Header fields are patched after compression, so the
 * compressed data stays as encoded.
 */
#include "support/hostile_swf.h"

#include <stdexcept>

namespace tolvask::testing {
namespace {

constexpr std::uint16_t kDefineBinaryData = 87;
constexpr std::uint16_t kSetBackgroundColor = 9;

// Bytes no compressor can shrink.
Bytes noiseBytes(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 1;
    for (std::uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // The high byte is used because the low bits of such a generator repeat after short
        // periods.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

Bytes smallSwf(std::string_view tagName) {
    AbcWriter abc;
    abc.addSimpleClass("inner", "Inner");
    return swfFile({doAbcTag(tagName, abc.build()), endTag()});
}

// A sealed class of the given instance name, with empty initialisers, listed
// by a script of its own; `traits` are its instance traits.
void addClass(AbcWriter& abc, std::uint32_t name, std::vector<TraitSpec> traits = {}) {
    abc.addNamedClass(name, std::move(traits), 0x01);
}

// An RTQName: its name is used as stored, without the checks a QName gets.
std::uint32_t runtimeName(AbcWriter& abc, std::string_view name) {
    return abc.addRawMultiname(ByteWriter().u8(0x0F).u30(abc.addString(name)).take());
}

}  // namespace

Bytes hostileEntriesSwf(CheapTable table, std::uint32_t count) {
    ByteWriter w;
    // An ABC block is a fixed sequence of tables, so a table that is not chosen still writes its
    // zero count to keep the later ones in place. The version comes first, minor 16 then major 46.
    w.u16(16).u16(46);
    w.u30(0).u30(0).u30(0);  // ints, uints, doubles
    auto poolTable = [&](CheapTable which, std::uint8_t entry) {
        if (table != which) {
            w.u30(0);
            return;
        }
        // Pool counts include the implicit entry 0: 40,000,000 stored entries are declared as
        // 40,000,001. The method, trait and body counts below are plain.
        w.u30(count + 1);
        w.raw(Bytes(count, entry));
    };
    poolTable(CheapTable::Strings, 0x00);     // length 0
    w.u30(0);                                 // namespaces
    poolTable(CheapTable::NsSets, 0x00);      // a set of no namespaces
    poolTable(CheapTable::Multinames, 0x11);  // RTQNameL: the kind byte alone
    if (table == CheapTable::Methods) {
        w.u30(count);
        w.raw(Bytes(std::size_t{count} * 4, 0));  // no parameters, no name, no flags
    } else {
        w.u30(0);
    }
    w.u30(0).u30(0);  // metadata, classes
    if (table == CheapTable::Traits) {
        w.u30(1).u30(0).u30(count);
        // Five one-byte fields per trait: name, kind, slot id, type and value index; a zero value
        // index means no value kind byte follows.
        w.raw(Bytes(std::size_t{count} * 5, 0));  // slot traits with no name, type or value
    } else {
        w.u30(0);
    }
    if (table == CheapTable::Bodies) {
        w.u30(count);
        // Eight zeros per body: method, the four stack, local and scope counts, code length,
        // exception count and trait count.
        w.raw(Bytes(std::size_t{count} * 8, 0));  // bodies of no code
    } else {
        w.u30(0);
    }
    // Deflate shrinks repeated bytes by up to about 1000 to 1, so 40,000,000 one-byte entries take
    // roughly 40 KB on disk.
    return swfFile({doAbcTag(kHostileTagName, w.bytes()), endTag()}, Compression::Zlib);
}

Bytes hugeDictionarySwf(std::uint32_t dictionarySize) {
    // Bytes no compressor can shrink make a stream of some 300 KB, which is
    // decoded only when the dictionary is granted.
    Bytes padding = noiseBytes(300 * 1024);
    AbcWriter abc;
    abc.addSimpleClass("inner", "Inner");
    Bytes document = swfFile({doAbcTag("lzma", abc.build()), tag(kSetBackgroundColor, padding, true), endTag()});
    Bytes lzma = lzmaAloneCompress(document);
    // The header: one byte of properties, then the dictionary size (little-endian).
    for (int i = 0; i < 4; ++i) {
        // Only the declared size changes; the data was encoded with the preset's own dictionary.
        lzma[1 + i] = static_cast<std::uint8_t>(dictionarySize >> (8 * i));
    }
    return swfFile({defineBinaryDataTag(7, lzma), endTag()});
}

Bytes zwsSwf(std::size_t padding, std::uint32_t dictionarySize, std::uint32_t fileLength) {
    AbcWriter abc;
    abc.addSimpleClass("", "Main");
    Bytes file = swfFile({doAbcTag("zws", abc.build()), tag(kSetBackgroundColor, noiseBytes(padding), true), endTag()},
                         Compression::Lzma);
    patchU32(file, kZwsDictionaryOffset, dictionarySize);
    // Bytes 4 to 7 are the header's file length; zero keeps the true one.
    if (fileLength != 0) {
        patchU32(file, 4, fileLength);
    }
    return file;
}

Bytes nestedChainSwf(unsigned depth) {
    Bytes document = smallSwf("inner");
    // The innermost document is level 1, so depth 3 wraps twice, and depths 0 and 1 both return it
    // bare.
    for (unsigned level = 1; level < depth; ++level) {
        document = swfFile({defineBinaryDataTag(1, xzCompressFast(document)), endTag()});
    }
    return document;
}

Bytes manyNestedSwf(unsigned count) {
    Bytes data = xzCompressFast(swfFile({endTag()}));
    std::vector<Bytes> tags;
    for (unsigned i = 0; i < count; ++i) {
        // Ids start at 1 and are 16 bits wide, so they stay distinct up to 65,535 tags.
        tags.push_back(defineBinaryDataTag(static_cast<std::uint16_t>(i + 1), data));
    }
    tags.push_back(endTag());
    return swfFile(tags);
}

Bytes nestedBombSwf(std::uint32_t decodedSize, const Bytes& padding) {
    // 64 bytes cover the framing, which takes 29: header 8, RECT with rate and frame count 13,
    // long tag header 6, End 2. A size of 1000 gives 936 zeros and a 965-byte document; the
    // comparison keeps small sizes from wrapping below zero.
    std::uint32_t payload = decodedSize > 64 ? decodedSize - 64 : 0;
    Bytes inner = swfFile({tag(kDefineBinaryData, Bytes(payload, 0), true), endTag()});
    std::vector<Bytes> tags = {defineBinaryDataTag(3, xzCompressFast(inner))};
    if (!padding.empty()) {
        tags.push_back(tag(kSetBackgroundColor, padding, true));
    }
    tags.push_back(endTag());
    return swfFile(tags);
}

Bytes nestedNotSwfSwf(std::uint32_t size) {
    return swfFile({defineBinaryDataTag(4, xzCompressFast(Bytes(size, 0))), endTag()});
}

Bytes cutShortSwf(std::size_t keep) {
    AbcWriter abc;
    abc.addSimpleClass("cut", "Whole");
    Bytes file = swfFile({doAbcTag("cut", abc.build()), endTag()});
    // min keeps resize from growing the file with zeros when `keep` passes its end.
    file.resize(std::min(keep, file.size()));
    return file;
}

std::string deepPackageName(std::size_t segments) {
    std::string package;
    package.reserve(2 * segments);
    for (std::size_t i = 0; i < segments; ++i) {
        package += i == 0 ? "a" : ".a";
    }
    return package;
}

Bytes deepPackageSwf(std::size_t segments) {
    AbcWriter abc;
    abc.addSimpleClass(deepPackageName(segments), "Deep");
    return swfFile({doAbcTag("deep", abc.build()), endTag()}, Compression::Zlib);
}

Bytes nestedTypeNameSwf(std::size_t leafBytes) {
    AbcWriter abc;
    std::uint32_t type = abc.qualifiedName("pkg", std::string(leafBytes, 'A'));
    // Each level refers to the one below nine times, once as base and eight times as parameter, so
    // a full rendering repeats the leaf 9 x 9 x 9 = 729 times.
    for (int level = 0; level < 3; ++level) {
        type = abc.addTypeName(type, std::vector<std::uint32_t>(8, type));
    }
    MethodSpec run;
    run.paramTypes.assign(4, type);
    run.returnType = type;
    std::uint32_t method = abc.addMethod(run);
    abc.addBody(bodyFor(method, {0xD0, 0x30, 0x47}));
    addClass(abc, abc.qualifiedName("pkg", "Holder"),
             {slotTrait(abc.qualifiedName("", "slot"), 1, type), methodTrait(abc.qualifiedName("", "run"), method)});
    addClass(abc, type);
    return swfFile({doAbcTag("types", abc.build()), endTag()}, Compression::Zlib);
}

Bytes forgedNamesSwf() {
    AbcWriter abc;
    for (const char* name : kForgedClassNames) {
        addClass(abc, runtimeName(abc, name));
    }
    return swfFile({doAbcTag(kForgedTagName, abc.build()), endTag()});
}

const std::vector<HostileCase>& hostileCases() {
    // Built once, at the first call. The entries are captureless lambdas that convert to plain
    // function pointers, so no file is made until `make` is called.
    static const std::vector<HostileCase> cases = {
        {"empty-strings", [] { return hostileEntriesSwf(CheapTable::Strings, 40'000'000); }},
        {"bare-multinames", [] { return hostileEntriesSwf(CheapTable::Multinames, 40'000'000); }},
        {"empty-ns-sets", [] { return hostileEntriesSwf(CheapTable::NsSets, 40'000'000); }},
        {"bare-methods", [] { return hostileEntriesSwf(CheapTable::Methods, 10'000'000); }},
        {"bare-traits", [] { return hostileEntriesSwf(CheapTable::Traits, 8'000'000); }},
        {"bare-bodies", [] { return hostileEntriesSwf(CheapTable::Bodies, 5'000'000); }},
        {"lzma-huge-dictionary", [] { return hugeDictionarySwf(0xFFFFFFFF); }},
        {"zws-huge-dictionary", [] { return zwsSwf(300 * 1024, 0xFFFFFFFF, 0xFFFFFFFF); }},
        {"nested-chain-3000", [] { return nestedChainSwf(3000); }},
        {"nested-2000-siblings", [] { return manyNestedSwf(2000); }},
        {"nested-bomb", [] { return nestedBombSwf(std::uint32_t{256} << 20); }},
        {"nested-not-swf", [] { return nestedNotSwfSwf(std::uint32_t{256} << 20); }},
        {"cut-short", [] { return cutShortSwf(60); }},
        {"deep-package", [] { return deepPackageSwf(); }},
        {"nested-type-name", [] { return nestedTypeNameSwf(); }},
        {"forged-names", [] { return forgedNamesSwf(); }},
    };
    return cases;
}

}  // namespace tolvask::testing
