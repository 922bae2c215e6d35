/*
 * Writes the ABC records for one sealed Sprite subclass and wraps a finished block in a file.
 * documentNames comes first, since its indexes go into the caller's own code and into
 * addDocumentClass; the caller adds the constructor method, then addDocumentClass adds the class
 * and its script. documentSwf links the class by name, so it needs the name given to
 * documentNames.
 */
#include "support/document_class.h"

#include "support/code_writer.h"
#include "support/swf_writer.h"

namespace tolvask::testing {

DocumentNames documentNames(AbcWriter& abc, std::string_view className) {
    DocumentNames names;
    std::uint32_t privateNs = abc.addNamespace(0x05, className);
    std::uint32_t publicNs = abc.packageNamespace("");
    std::uint32_t internalNs = abc.addNamespace(0x17, "");
    names.protectedNs = abc.addNamespace(0x18, className);
    std::uint32_t staticProtectedNs = abc.addNamespace(0x1A, className);
    // References made with openName are looked up in these five namespaces together, so one set
    // covers private, public, internal and protected members.
    names.openSet = abc.addNsSet({privateNs, publicNs, internalNs, names.protectedNs, staticProtectedNs});
    names.className = abc.addQName(publicNs, className);
    return names;
}

std::uint32_t openName(AbcWriter& abc, const DocumentNames& names, std::string_view name) {
    return abc.addMultiname(abc.addString(name), names.openSet);
}

std::uint32_t addDocumentClass(AbcWriter& abc, const DocumentNames& names, const DocumentClass& cls) {
    // Sprite's superclasses, outermost first, then Sprite.
    const std::pair<const char*, const char*> chain[] = {
        {"", "Object"},
        {"flash.events", "EventDispatcher"},
        {"flash.display", "DisplayObject"},
        {"flash.display", "InteractiveObject"},
        {"flash.display", "DisplayObjectContainer"},
        {"flash.display", "Sprite"},
    };
    std::uint32_t sprite = abc.qualifiedName("flash.display", "Sprite");

    std::uint32_t cinit = abc.addMethod({});
    CodeWriter classInit;
    classInit.getlocal(0).pushscope().returnvoid();
    abc.addBody(classInit.body(cinit, kDocumentStaticScope, 1));

    InstanceSpec instance;
    instance.name = names.className;
    instance.superName = sprite;
    instance.flags = 0x01 | 0x08;  // sealed, protected namespace
    instance.protectedNs = names.protectedNs;
    instance.iinit = cls.constructor;
    instance.traits = cls.instanceTraits;
    ClassSpec classSpec;
    classSpec.cinit = cinit;
    classSpec.traits = cls.classTraits;
    std::uint32_t index = abc.addClass(instance, classSpec);

    // getlocal0, pushscope; the global object stays below for initproperty; each
    // superclass is a scope of the class's methods; newclass takes Sprite as the base.
    std::uint32_t init = abc.addMethod({});
    // The script starts at scope depth 1 and pushes `this` and the six chain entries, so newclass
    // runs at 1 + 7 = 8, the value of kDocumentStaticScope.
    CodeWriter script;
    script.getlocal(0).pushscope().getscopeobject(0);
    for (const auto& [package, name] : chain) {
        std::uint32_t mn = abc.qualifiedName(package, name);
        script.findpropstrict(mn).getproperty(mn).pushscope();
    }
    script.findpropstrict(sprite).getproperty(sprite).newclass(index);
    // Counting from the chain itself keeps pops equal to pushes; only the scope of `this` is left.
    for (std::size_t i = 0; i < std::size(chain); ++i) {
        script.popscope();
    }
    // Takes the global object and the new class, the two operands still on the stack.
    script.initproperty(names.className).returnvoid();
    abc.addBody(script.body(init, 1, 1));
    abc.addScript(init, {classTrait(names.className, index, 1)});
    return index;
}

Bytes documentSwf(const Bytes& abc, std::string_view className) {
    // RECT of 15-bit fields: 0, 11000, 0, 8000 twips (550 x 400 pixels).
    ByteWriter body;
    // The frame rate is 8.8 fixed point, so 24 becomes 24 << 8; the last field is the frame count.
    body.raw(Bytes{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}).u16(24 << 8).u16(1);
    body.raw(concat({fileAttributesTag(), doAbcTag("", abc), symbolClassTag({{0, std::string(className)}}),
                     showFrameTag(), endTag()}));
    // swfFile would put an all-zero RECT in front, hence the prefix made here.
    return swfFileWithPrefix(body.bytes(), Compression::None);
}

}  // namespace tolvask::testing
