/*
 * Turns small method, instance and class specs into ABC bytes, wraps them in a SWF file, parses
 * that and prints its classes, so expected text is checked against bytecode that went through the
 * parser. Tests fill an AbcWriter first and then construct PrintedDocument, which calls build() in
 * its constructor; what is added to the writer afterwards is not in the parsed document.
 */
#include "class_fixture.h"

#include <stdexcept>

#include "support/parse_bytes.h"
#include "support/swf_writer.h"

namespace tolvask::testing {

MethodSpec methodOf(std::vector<std::uint32_t> paramTypes, std::uint32_t returnType, std::uint8_t flags) {
    MethodSpec method;
    method.paramTypes = std::move(paramTypes);
    method.returnType = returnType;
    method.flags = flags;
    return method;
}

InstanceSpec instanceOf(std::uint32_t name, std::uint8_t flags) {
    InstanceSpec instance;
    instance.name = name;
    instance.flags = flags;
    return instance;
}

ClassSpec classOf(std::uint32_t cinit, std::vector<TraitSpec> traits) {
    ClassSpec cls;
    cls.cinit = cinit;
    cls.traits = std::move(traits);
    return cls;
}

Bytes emptyBodyCode() {
    return {0xD0, 0x30, 0x47};
}

std::uint32_t addEmptyMethod(AbcWriter& abc, const MethodSpec& method) {
    std::uint32_t index = abc.addMethod(method);
    abc.addBody(bodyFor(index, emptyBodyCode()));
    return index;
}

std::uint32_t addClassWithScript(AbcWriter& abc, InstanceSpec instance, ClassSpec cls) {
    // Method 0 counts as no initializer here, so a caller whose own initializer has index 0 gets
    // an empty one in its place.
    if (instance.iinit == 0) {
        instance.iinit = addEmptyMethod(abc);
    }
    if (cls.cinit == 0) {
        cls.cinit = addEmptyMethod(abc);
    }
    std::uint32_t index = abc.addClass(instance, cls);
    abc.addScript(addEmptyMethod(abc), {classTrait(instance.name, index)});
    return index;
}

std::vector<std::string> lineTexts(const LineList& lines) {
    std::vector<std::string> texts;
    for (const OutputLine& line : lines.lines()) {
        texts.push_back(line.text.empty() ? std::string() : std::string(line.indent, '\t') + line.text);
    }
    return texts;
}

// document_ is declared before printer_, so it exists when the printer takes its reference and is
// destroyed after it.
PrintedDocument::PrintedDocument(const AbcWriter& abc)
    : document_(parseBytes(swfFile({doAbcTag("test", abc.build()), endTag()}))),
      printer_(std::make_unique<ClassPrinter>(*document_)) {
    if (document_->swfFile->abcFiles.empty()) {
        throw std::runtime_error("the test's ABC block did not parse");
    }
}

TraitClassInfo& PrintedDocument::classTrait(std::size_t index) {
    for (ScriptInfo& script : abc().scripts) {
        for (auto& trait : script.traits) {
            // The && leaves index alone for other traits; for index 1 the first class trait lowers
            // it to 0 and the second one matches.
            if (trait->baseKind() == TraitKind::Class && index-- == 0) {
                return static_cast<TraitClassInfo&>(*trait);
            }
        }
    }
    throw std::out_of_range("no such class trait");
}

std::vector<std::string> printFirstClass(const AbcWriter& abc) {
    return PrintedDocument(abc).print();
}

}  // namespace tolvask::testing
