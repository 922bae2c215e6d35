#include "engine_harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/decompile_body.h"
#include "support/parse_bytes.h"
#include "support/swf_writer.h"
#include "swf/swf_file.h"

namespace tolvask::testing {

Code& Code::u8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

// The encoding has variable length, seven bits to a byte with the low bits first: 5 takes one
// byte, 300 takes two, AC 02. Displacements therefore have to be worked out from real sizes, not
// from a fixed width per instruction.
Code& Code::u30(std::uint32_t value) {
    Bytes encoded = ByteWriter().u30(value).take();
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
    return *this;
}

Code& Code::s24(std::int32_t value) {
    // The cast gives negative displacements their two's complement bits, written low byte first:
    // -2 becomes FE FF FF. The top eight bits are dropped, so the value must fit in 24 bits.
    auto bits = static_cast<std::uint32_t>(value);
    return u8(bits & 0xFF).u8((bits >> 8) & 0xFF).u8((bits >> 16) & 0xFF);
}

Code& Code::append(const Code& other) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    return *this;
}

Code& Code::lookupswitch(std::int32_t defaultOffset, const std::vector<std::int32_t>& caseOffsets) {
    // The format stores the number of cases less one, so three offsets write a count of 2. The
    // list must hold at least one offset, or the subtraction wraps around.
    op(0x1B).s24(defaultOffset).u30(static_cast<std::uint32_t>(caseOffsets.size() - 1));
    for (std::int32_t offset : caseOffsets) {
        s24(offset);
    }
    return *this;
}

EngineHarness::EngineHarness() {
    // These go through name(), so a test that later asks for "XML" or "Main" gets the same index
    // back.
    className = name("Main");
    intType = name("int");
    uintType = name("uint");
    numberType = name("Number");
    stringType = name("String");
    booleanType = name("Boolean");
    objectType = name("Object");
    arrayType = name("Array");
    functionType = name("Function");
    xmlType = name("XML");
    xmlListType = name("XMLList");
    undefinedType = name("undefined");
}

std::uint32_t EngineHarness::name(std::string_view local) {
    // The cache gives one index per local name, so tests can compare names by index. qname() goes
    // straight to the writer and does not use it.
    auto found = names_.find(std::string(local));
    if (found != names_.end()) {
        return found->second;
    }
    std::uint32_t index = abc.qualifiedName("", local);
    names_.emplace(std::string(local), index);
    return index;
}

std::uint32_t EngineHarness::qname(std::string_view package, std::string_view local) {
    return abc.qualifiedName(package, local);
}

std::uint32_t EngineHarness::runtimeName() {
    // Zero can mean "not made yet" because entry 0 of the multiname pool is reserved and is not
    // handed out for a real name.
    if (runtimeName_ == 0) {
        std::uint32_t set = abc.addNsSet({abc.packageNamespace("")});
        runtimeName_ = abc.addRawMultiname(ByteWriter().u8(MultinameKind::MultinameL).u30(set).take());
    }
    return runtimeName_;
}

std::uint32_t EngineHarness::addMethod(const Code& code, const MethodShape& shape) {
    std::uint32_t method = abc.addMethod(shape.method);
    BodySpec body = bodyFor(method, code.bytes());
    // Exception entries and activation slots belong to the body record, not the method record, so
    // they must be set before the body is added.
    body.exceptions = shape.exceptions;
    body.traits = shape.traits;
    abc.addBody(body);
    return method;
}

std::vector<std::string> lineTexts(const LineList& lines) {
    std::vector<std::string> out;
    for (const OutputLine& line : lines.lines()) {
        out.push_back(std::string(static_cast<std::size_t>(line.indent), '\t') + line.text);
    }
    return out;
}

std::vector<std::string> EngineHarness::decompile(std::uint32_t method, const RunOptions& options) {
    // The class goes in a copy, so that one harness can decompile again after
    // adding more.
    AbcWriter block = abc;
    InstanceSpec instance;
    instance.name = className;
    // The method under test also stands in as instance, class and script initializer, since the
    // format requires each of these to name a method.
    instance.iinit = method;
    ClassSpec cls;
    cls.cinit = method;
    cls.traits = classTraits;
    classIndex_ = block.addClass(instance, cls);
    std::vector<TraitSpec> globals{classTrait(className, classIndex_)};
    globals.insert(globals.end(), scriptTraits.begin(), scriptTraits.end());
    block.addScript(method, globals);

    // The old context points into the old document, so it goes before the document is replaced.
    context_.reset();
    document_ = parseBytes(swfFile({doAbcTag("test", block.build()), endTag()}));
    if (document_->swfFile->abcFiles.size() != 1) {
        throw std::runtime_error("the test block did not parse");
    }
    abcFile_ = document_->swfFile->abcFiles.front().get();
    lines_ = std::make_unique<LineList>();
    context_ = std::make_unique<PrintContext>();
    nestedCalls_.clear();

    PrintContext& context = *context_;
    context.currentAbc = abcFile_;
    context.currentLines = lines_.get();
    context.currentClassName = "Main";
    // The class info and the initial value traits both point into the parsed file, not at the
    // specs the test filled in.
    if (options.withClassInfo && classIndex_ < abcFile_->classes.size()) {
        context.currentClassInfo = &abcFile_->classes[classIndex_];
        context.initialValueTraits = &context.currentClassInfo->traits;
    }
    bool printClosures = options.printClosures;
    context.printNestedFunction = [this, &context, printClosures](int indent, std::uint32_t owner,
                                                                   std::uint32_t nestedMethod,
                                                                   const std::string& functionName, bool isStatic,
                                                                   bool isInitializer, bool asValue) {
        // Recorded before the body is printed, so an outer closure comes ahead of those nested in
        // it.
        nestedCalls_.push_back({indent, owner, nestedMethod, functionName, isStatic, isInitializer});
        if (!printClosures) {
            return;
        }
        const std::string header = asValue ? "var " + functionName + ":Function = function()" : "function " + functionName + "()";
        context.currentLines->appendLine(indent, header);
        context.currentLines->appendBrace(indent, true);
        // A closure inside this one comes back through the same callback, one indent deeper.
        decompileBody(context, indent + 1, true, owner, nestedMethod, isStatic, isInitializer);
        context.currentLines->appendLine(indent, asValue ? "};" : "}");
    };
    if (options.prepare) {
        // Runs after the defaults are set, so a test can replace any of them, the closure callback
        // included.
        options.prepare(context);
    }
    decompileBody(context, options.baseIndent, options.nested, className, method, options.isStatic,
                  options.isInitializer);
    return lineTexts(*lines_);
}

std::vector<std::string> EngineHarness::run(const Code& code, const MethodShape& shape, const RunOptions& options) {
    return decompile(addMethod(code, shape), options);
}

TraitSlotInfo* EngineHarness::classSlot(std::uint32_t multiname) {
    if (classIndex_ >= abcFile_->classes.size()) {
        return nullptr;
    }
    for (const auto& trait : abcFile_->classes[classIndex_].traits) {
        // The kind is checked before the cast below. Names are compared by pool index, so
        // multiname must come from this harness's own writer.
        if ((trait->baseKind() == TraitKind::Slot || trait->baseKind() == TraitKind::Const) && trait->name == multiname) {
            return static_cast<TraitSlotInfo*>(trait.get());
        }
    }
    return nullptr;
}

BodyBench::BodyBench(const std::function<void(EngineHarness&)>& configure) {
    if (configure) {
        configure(harness);
    }
    std::uint32_t method = harness.addMethod(Code().returnvoid());
    harness.decompile(method);
    AbcFile& file = harness.abcFile();
    const MethodBodyInfo* body = file.findMethodBody(method);
    if (!body) {
        throw std::runtime_error("the bench body did not parse");
    }
    state_ = std::make_unique<BodyState>(harness.context(), file, *body, file.methodAt(method));
    state_->className = harness.className;
    // An outermost block that ends where the code ends, so the block stack is not empty when a
    // handler runs.
    state_->blockStack.emplace_back(BlockKind::If, static_cast<std::uint32_t>(body->code.size()));
    state_->registers[0] = state_->make(harness.className, "this");
}

ExprItem* BodyBench::push(std::string text, std::uint32_t type) {
    ExprItem* item = state_->make(type, std::move(text));
    state_->push(item);
    return item;
}

void BodyBench::apply(Handler handler, std::uint8_t opcode, std::uint32_t index, std::uint32_t second) {
    // Fields not set here keep the defaults of Instruction, so a handler sees just the opcode and
    // its two operands.
    Instruction instruction;
    instruction.opcode = opcode;
    instruction.index = index;
    instruction.second = second;
    handler(*state_, instruction);
}

ExprItem& BodyBench::top() {
    // Calling back() on an empty vector is undefined, so an empty stack is turned into an
    // exception that fails the test.
    if (state_->exprStack.empty()) {
        throw std::runtime_error("the stack is empty");
    }
    return *state_->exprStack.back();
}

std::vector<std::string> BodyBench::stackTexts() const {
    std::vector<std::string> out;
    // From the bottom of the stack to the top, so the last text is the one top() would give.
    for (const ExprItem* item : state_->exprStack) {
        out.push_back(item->text);
    }
    return out;
}

std::vector<std::string> BodyBench::lines() const { return lineTexts(harness.lines()); }

MethodShape parameters(std::size_t count) {
    MethodShape shape;
    // Type index 0 stands for the any type, *, in a method signature.
    shape.method.paramTypes.assign(count, 0);
    return shape;
}

void EngineHarness::check(const std::vector<BodyRow>& rows, const MethodShape& shape, const RunOptions& options) {
    for (const BodyRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(run(row.code, shape, options), row.expected);
    }
}

}  // namespace tolvask::testing
