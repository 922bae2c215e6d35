// Writes a large compressed SWF file for the list and export benchmarks:
// tens of thousands of classes in a few hundred packages, each with slots,
// methods and method bodies of varied bytecode, so that the ABC block is tens
// of megabytes and does not compress much better than a real one.
//
//   make_large_swf OUTPUT.swf [FACTOR] [repeated]
//
// FACTOR scales the class count (1 gives 40000 classes, about 45 MiB of ABC).
// With "repeated", the code of every class repeats that of the class a few
// places before it (the names stay apart), as in a program built from many
// copies of the same packages: the file compresses well, so inflating it is
// cheap and reading the tables is most of the work. The output depends only
// on the arguments. Prints key=value lines: classes,
// packages, methods, abc_bytes, swf_bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/abc_writer.h"
#include "support/swf_writer.h"

namespace {

using namespace tolvask::testing;

constexpr double kClassesAtFactorOne = 40000;
constexpr int kClassesPerPackage = 100;
constexpr int kVocabularySize = 3000;
constexpr int kLiteralCount = 20000;

// A small fixed generator (splitmix64), so the file is the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, bound).
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }
    std::uint32_t between(std::uint32_t low, std::uint32_t high) { return low + below(high - low + 1); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// Identifiers that look like a code base's: syllables joined in camel case.
std::string identifier(Random& random, bool capital) {
    static const char* const kSyllables[] = {
        "data",  "view",  "item",   "list",  "load",  "node",  "user",   "time",   "text",   "font",
        "line",  "page",  "size",   "pos",   "map",   "key",   "val",    "main",   "base",   "core",
        "tile",  "grid",  "cell",   "row",   "col",   "tab",   "menu",   "icon",   "skin",   "anim",
        "path",  "file",  "net",    "sock",  "msg",   "evt",   "state",  "mode",   "flag",   "count",
        "index", "width", "height", "color", "alpha", "scale", "render", "update", "handle", "create",
    };
    constexpr std::uint32_t kCount = sizeof kSyllables / sizeof kSyllables[0];
    std::string name;
    std::uint32_t parts = random.between(1, 3);
    for (std::uint32_t i = 0; i < parts; ++i) {
        std::string part = kSyllables[random.below(kCount)];
        if (i > 0 || capital) {
            part[0] = static_cast<char>(part[0] - 'a' + 'A');
        }
        name += part;
    }
    if (random.chance(30)) {
        name += std::to_string(random.below(100));
    }
    return name;
}

// The names a method body refers to.
struct CodeContext {
    const std::vector<std::uint32_t>& memberNames;  // multinames
    const std::vector<std::uint32_t>& literals;     // strings
    std::uint32_t intCount;
    std::uint32_t doubleCount;
};

// One statement of stack-balanced bytecode.
void statement(Random& random, const CodeContext& context, ByteWriter& code) {
    auto member = [&] {
        return context.memberNames[random.below(static_cast<std::uint32_t>(context.memberNames.size()))];
    };
    auto local = [&] { return static_cast<std::uint8_t>(random.between(1, 3)); };
    switch (random.below(9)) {
        case 0:  // this.a = this.a + n
            code.u8(0xD0).u8(0xD0).u8(0x66).u30(member()).u8(0x24).u8(static_cast<std::uint8_t>(random.below(128)));
            code.u8(0xA0).u8(0x61).u30(member());
            break;
        case 1:  // trace("literal")
            code.u8(0x5D).u30(member()).u8(0x2C).u30(
                context.literals[random.below(static_cast<std::uint32_t>(context.literals.size()))]);
            code.u8(0x4F).u30(member()).u30(1);
            break;
        case 2:  // local = local * int constant
            code.u8(0xD0 + local()).u8(0x2D).u30(random.between(1, context.intCount)).u8(0xA2).u8(0x73);
            code.u8(0xD4 + local());
            break;
        case 3:  // this.b = 1.5
            code.u8(0xD0).u8(0x2F).u30(random.between(1, context.doubleCount)).u8(0x61).u30(member());
            break;
        case 4:  // a.b(c, d)
            code.u8(0x60).u30(member()).u8(0xD0 + local()).u8(0xD0 + local()).u8(0x46).u30(member()).u30(2).u8(0x29);
            break;
        case 5: {  // if (local < n) local++
            ByteWriter skipped;
            skipped.u8(0xD0 + local()).u8(0xC0).u8(0x73).u8(0xD4 + local());
            code.u8(0xD0 + local()).u8(0x25).u30(random.between(128, 30000));
            auto offset = static_cast<std::uint32_t>(skipped.bytes().size());
            code.u8(0x18).u8(offset & 0xFF).u8((offset >> 8) & 0xFF).u8(0).raw(skipped.bytes());  // ifge
            break;
        }
        case 6:  // new Thing(local)
            code.u8(0x5D).u30(member()).u8(0xD0 + local()).u8(0x4A).u30(member()).u30(1).u8(0x80).u30(member());
            code.u8(0xD4 + local());
            break;
        case 7:  // this.c = String(local)
            code.u8(0xD0).u8(0xD0 + local()).u8(0x85).u8(0x61).u30(member());
            break;
        default:  // debugline n
            code.u8(0xF0).u30(random.between(1, 5000));
            break;
    }
}

Bytes methodCode(Random& random, const CodeContext& context, std::uint32_t minBytes, std::uint32_t maxBytes) {
    ByteWriter code;
    code.u8(0xD0).u8(0x30);  // getlocal0, pushscope
    std::uint32_t target = random.between(minBytes, maxBytes);
    while (code.bytes().size() < target) {
        statement(random, context, code);
    }
    code.u8(0x47);  // returnvoid
    return code.take();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || (argc == 4 && std::string(argv[3]) != "repeated")) {
        std::fprintf(stderr, "usage: %s OUTPUT.swf [FACTOR] [repeated]\n", argv[0]);
        return 2;
    }
    double factor = argc >= 3 ? std::strtod(argv[2], nullptr) : 1.0;
    const bool repeated = argc == 4;
    if (!(factor > 0) || factor > 100) {
        std::fprintf(stderr, "FACTOR must be a number above 0 and at most 100\n");
        return 2;
    }
    const std::uint32_t classCount = std::max(1u, static_cast<std::uint32_t>(kClassesAtFactorOne * factor + 0.5));
    const std::uint32_t packageCount = (classCount + kClassesPerPackage - 1) / kClassesPerPackage;

    Random random(20240611);
    AbcWriter abc;

    // The shared pools: constants, a vocabulary of public member names, string literals.
    for (int i = 0; i < 500; ++i) {
        abc.addInt(static_cast<std::int32_t>(random.next() % 2000001) - 1000000);
        abc.addDouble(static_cast<double>(random.below(1000000)) / 64.0);
    }
    const std::uint32_t publicNs = abc.packageNamespace("");
    std::vector<std::uint32_t> memberNames;
    for (int i = 0; i < kVocabularySize; ++i) {
        memberNames.push_back(abc.addQName(publicNs, identifier(random, false)));
    }
    std::vector<std::uint32_t> literals;
    for (int i = 0; i < kLiteralCount; ++i) {
        literals.push_back(
            abc.addString(identifier(random, true) + " " + identifier(random, false) + " " + std::to_string(i)));
    }
    const std::uint32_t builtinTypes[] = {abc.qualifiedName("", "int"), abc.qualifiedName("", "String"),
                                          abc.qualifiedName("", "Number"), abc.qualifiedName("", "Boolean"),
                                          abc.qualifiedName("", "Object")};
    const std::uint32_t objectName = builtinTypes[4];
    const CodeContext context{memberNames, literals, 500, 500};

    std::vector<std::string> packages;
    for (std::uint32_t p = 0; p < packageCount; ++p) {
        std::string name = "com.";
        name += identifier(random, false);
        name += std::to_string(p % 10);
        name += '.';
        name += identifier(random, false);
        name += std::to_string(p);
        packages.push_back(name);
    }

    std::uint32_t methodCount = 0;
    std::vector<std::uint32_t> classNames;
    // The code of each class comes from its own generator; repeated, class c
    // gets the same one as class c - kRepeatPeriod, near enough for zlib's
    // window to find it.
    constexpr std::uint32_t kRepeatPeriod = 8;
    Random codeRandom(7);
    for (std::uint32_t c = 0; c < classCount; ++c) {
        if (repeated) {
            codeRandom = Random(1000 + c % kRepeatPeriod);
        }
        Random& codeSource = repeated ? codeRandom : random;
        const std::string& package = packages[c / kClassesPerPackage];
        const std::uint32_t className = abc.qualifiedName(package, identifier(random, true) + std::to_string(c));
        // Members of a class live in its own private namespace, as compilers write them.
        const std::uint32_t privateNs = abc.addNamespace(0x05, package + ":" + std::to_string(c));
        auto anyType = [&] {
            if (!classNames.empty() && random.chance(40)) {
                return classNames[random.below(static_cast<std::uint32_t>(classNames.size()))];
            }
            return builtinTypes[random.below(5)];
        };

        InstanceSpec instance;
        instance.name = className;
        instance.superName = classNames.empty() || random.chance(50)
                                 ? objectName
                                 : classNames[random.below(static_cast<std::uint32_t>(classNames.size()))];
        instance.flags = 0x01;
        std::uint32_t slotCount = random.between(2, 6);
        for (std::uint32_t s = 0; s < slotCount; ++s) {
            std::uint32_t name = random.chance(50) ? abc.addQName(privateNs, identifier(random, false))
                                                   : memberNames[random.below(kVocabularySize)];
            instance.traits.push_back(slotTrait(name, s + 1, anyType()));
        }

        std::uint32_t iinit = abc.addMethod({});
        abc.addBody(bodyFor(iinit, methodCode(codeSource, context, 20, 80)));
        std::uint32_t methods = random.between(2, 5);
        for (std::uint32_t m = 0; m < methods; ++m) {
            MethodSpec spec;
            std::uint32_t params = random.below(4);
            for (std::uint32_t i = 0; i < params; ++i) {
                spec.paramTypes.push_back(anyType());
            }
            spec.returnType = random.chance(30) ? 0 : anyType();
            std::uint32_t method = abc.addMethod(spec);
            BodySpec body = bodyFor(method, methodCode(codeSource, context, 60, 360));
            body.maxStack = 4;
            body.localCount = 4 + params;
            body.initScopeDepth = 9;
            body.maxScopeDepth = 10;
            abc.addBody(body);
            std::uint32_t name = random.chance(60) ? memberNames[random.below(kVocabularySize)]
                                                   : abc.addQName(privateNs, identifier(random, false));
            std::uint8_t kind = random.chance(80) ? 1 : static_cast<std::uint8_t>(random.between(2, 3));
            instance.traits.push_back(methodTrait(name, method, kind));
            ++methodCount;
        }
        instance.iinit = iinit;

        ClassSpec cls;
        cls.cinit = abc.addMethod({});
        abc.addBody(bodyFor(cls.cinit, methodCode(codeSource, context, 4, 40)));
        if (random.chance(30)) {
            cls.traits.push_back(
                slotTrait(abc.addQName(publicNs, std::string("DEFAULT_").append(std::to_string(c % 97))), 1,
                          builtinTypes[0], random.between(1, 500), 0x03));
        }
        std::uint32_t index = abc.addClass(instance, cls);

        // One script per class, as compilers of many source files write them.
        std::uint32_t scriptInit = abc.addMethod({});
        ByteWriter scriptCode;  // the class is made and stored in its slot
        scriptCode.u8(0xD0).u8(0x30).u8(0x65).u30(0).u8(0x60).u30(instance.superName).u8(0x30);
        scriptCode.u8(0x60).u30(instance.superName).u8(0x58).u30(index).u8(0x1D).u8(0x68).u30(className).u8(0x47);
        abc.addBody(bodyFor(scriptInit, scriptCode.take()));
        abc.addScript(scriptInit, {classTrait(className, index, 1)});
        methodCount += 3;
        classNames.push_back(className);
    }

    Bytes block = abc.build();
    Bytes swf = swfFile({tag(69, {0x08, 0, 0, 0}), doAbcTag("frame1", block), endTag()}, Compression::Zlib);

    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(swf.data()), static_cast<std::streamsize>(swf.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("classes=%u\npackages=%u\nmethods=%u\nabc_bytes=%zu\nswf_bytes=%zu\n", classCount, packageCount,
                methodCount, block.size(), swf.size());
    return 0;
}
