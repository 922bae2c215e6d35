#include "support/hostile_swf.h"

#include "support/swf_writer.h"

namespace tolvask::testing {
namespace {

// A class of the given instance name, with empty initialisers, listed by a
// script of its own; `traits` are its instance traits.
void addClass(AbcWriter& abc, std::uint32_t name, std::vector<TraitSpec> traits = {}) {
    std::uint32_t iinit = abc.addMethod({});
    std::uint32_t cinit = abc.addMethod({});
    std::uint32_t init = abc.addMethod({});
    for (std::uint32_t method : {iinit, cinit, init}) {
        abc.addBody(bodyFor(method, {0xD0, 0x30, 0x47}));  // getlocal0, pushscope, returnvoid
    }
    InstanceSpec instance;
    instance.name = name;
    instance.flags = 0x01;
    instance.iinit = iinit;
    instance.traits = std::move(traits);
    ClassSpec cls;
    cls.cinit = cinit;
    std::uint32_t index = abc.addClass(instance, cls);
    abc.addScript(init, {classTrait(name, index)});
}

// An RTQName: its name is used as stored, without the checks a QName gets.
std::uint32_t runtimeName(AbcWriter& abc, std::string_view name) {
    return abc.addRawMultiname(ByteWriter().u8(0x0F).u30(abc.addString(name)).take());
}

}  // namespace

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

}  // namespace tolvask::testing
