/*
 * Checks how the records of an ABC block come out of AbcFile::parse. The first tests build a block
 * with AbcWriter, run it through parseAbc and compare the parsed records with the numbers put in.
 * Those numbers are mostly distinct small indices, so two fields read in the wrong order give a
 * visible mismatch; they need not point at real pool entries. Several tests add a second record
 * after the one under test, because a record read too long or too short spoils the one behind it.
 * The later tests wrap blocks in DoABC tags of a whole SWF file and look at the resulting abcFiles
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "abc/read_abc.h"
#include "support/parse_bytes.h"
#include "support/swf_writer.h"

namespace tolvask {
namespace {

using namespace testing;
using Indices = std::vector<std::uint32_t>;

TEST(abc_Methods, OptionalParametersAndParameterNames) {
    AbcWriter w;
    MethodSpec spec;
    spec.paramTypes = {3, 4};
    spec.returnType = 5;
    spec.name = 6;
    // HasOptional is 0x08 and HasParamNames is 0x80, hence the 0x88 expected below. Both lists
    // follow the fixed fields, so this method covers the longest form of the record.
    spec.flags = MethodFlag::HasOptional | MethodFlag::HasParamNames;
    // Each option is a value and then its kind. The second has value 0 with kind Null and must
    // still come out as an entry of its own.
    spec.options = {{7, ConstantKind::Int}, {0, ConstantKind::Null}};
    spec.paramNames = {8, 9};
    w.addMethod(spec);
    // The next method shows that the first one took exactly its own bytes.
    MethodSpec next;
    next.paramTypes = {10};
    next.returnType = 11;
    next.name = 12;
    // NeedRest calls for neither extra list, so both must be empty after parsing, with nothing
    // carried over from the first method.
    next.flags = MethodFlag::NeedRest;
    w.addMethod(next);

    ParsedAbc parsed = parseAbc(w.build());
    ASSERT_EQ(parsed.abc->methods.size(), 2u);
    const MethodInfo& m = parsed.abc->methods[0];
    EXPECT_EQ(m.return_type, 5u);
    EXPECT_EQ(m.name, 6u);
    EXPECT_EQ(asVector(m.param_type), (Indices{3, 4}));
    EXPECT_EQ(m.flags, 0x88);
    ASSERT_EQ(m.options.size(), 2u);
    EXPECT_EQ(m.options[0].val, 7u);
    EXPECT_EQ(m.options[0].kind, ConstantKind::Int);
    EXPECT_EQ(m.options[1].val, 0u);
    EXPECT_EQ(m.options[1].kind, ConstantKind::Null);
    EXPECT_EQ(asVector(m.param_names), (Indices{8, 9}));

    const MethodInfo& n = parsed.abc->methods[1];
    EXPECT_EQ(asVector(n.param_type), Indices{10});
    EXPECT_EQ(n.return_type, 11u);
    EXPECT_EQ(n.name, 12u);
    EXPECT_EQ(n.flags, MethodFlag::NeedRest);
    EXPECT_TRUE(n.options.empty());
    EXPECT_TRUE(n.param_names.empty());
    // Building again must give the same bytes, since the writer has not been touched in between.
    // Equal sizes mean the parse took the whole block, including the empty tables behind the
    // methods.
    EXPECT_EQ(parsed.consumed, w.build().size());
}

// Runs one method through each flag combination. The last row joins 0x01, 0x02, 0x04 and 0x40 into
// 0x47, which has neither 0x08 nor 0x80 and so must bring in no list.
TEST(abc_Methods, FlagsDecideWhichListsAreRead) {
    struct Row {
        std::uint8_t flags;
        bool options;
        bool names;
    };
    for (Row row : {Row{0x00, false, false}, Row{0x08, true, false}, Row{0x80, false, true},
                    Row{0x01 | 0x02 | 0x04 | 0x40, false, false}}) {
        SCOPED_TRACE(static_cast<int>(row.flags));
        AbcWriter w;
        MethodSpec spec;
        spec.paramTypes = {1, 2};
        spec.flags = row.flags;
        // Both lists are filled in for every row, so only the flags can explain whether one shows
        // up. One option for two parameters is deliberate: the option list has its own length,
        // while the names go one to a parameter.
        spec.options = {{4, ConstantKind::Utf8}};
        spec.paramNames = {5, 6};
        w.addMethod(spec);
        // A default method behind the first acts as a guard: if a list were read without its flag,
        // or skipped despite it, this method would start at the wrong byte.
        w.addMethod({});
        ParsedAbc parsed = parseAbc(w.build());
        ASSERT_EQ(parsed.abc->methods.size(), 2u);
        const MethodInfo& m = parsed.abc->methods[0];
        EXPECT_EQ(m.flags, row.flags);
        EXPECT_EQ(m.options.size(), row.options ? 1u : 0u);
        EXPECT_EQ(asVector(m.param_names), row.names ? (Indices{5, 6}) : Indices{});
        EXPECT_TRUE(parsed.abc->methods[1].param_type.empty());
    }
}

TEST(abc_Metadata, NameAndKeyValueItems) {
    AbcWriter w;
    // Four different numbers keep keys and values from being mixed up unnoticed. Key 0 is an
    // ordinary entry here: the item stays in the list with its value 6.
    w.addMetadata(3, {{4, 5}, {0, 6}});
    // An entry with no items must still take its place in the table and keep its name.
    w.addMetadata(7, {});
    ParsedAbc parsed = parseAbc(w.build());
    ASSERT_EQ(parsed.abc->metadata.size(), 2u);
    const MetadataInfo& md = parsed.abc->metadata[0];
    EXPECT_EQ(md.name, 3u);
    ASSERT_EQ(md.items.size(), 2u);
    EXPECT_EQ(md.items[0].key, 4u);
    EXPECT_EQ(md.items[0].value, 5u);
    EXPECT_EQ(md.items[1].key, 0u);
    EXPECT_EQ(md.items[1].value, 6u);
    EXPECT_EQ(parsed.abc->metadata[1].name, 7u);
    EXPECT_TRUE(parsed.abc->metadata[1].items.empty());
}

// The protected namespace is an optional field in the middle of an instance record, so reading it
// at the wrong time would shift the interfaces, iinit and traits behind it. One class has the flag
// and one has not, to cover both paths.
TEST(abc_Instances, ProtectedNamespaceOnlyWithItsFlag) {
    AbcWriter w;
    InstanceSpec withNs;
    withNs.name = 1;
    withNs.superName = 2;
    withNs.flags = InstanceFlag::ClassProtectedNs | InstanceFlag::ClassSealed;
    withNs.protectedNs = 9;
    withNs.interfaces = {3, 4};
    withNs.iinit = 5;
    withNs.traits = {methodTrait(6, 7)};
    w.addClass(withNs, {});
    InstanceSpec without;
    without.name = 10;
    without.flags = InstanceFlag::ClassInterface;
    without.protectedNs = 9;  // not written: the flag is clear
    without.iinit = 11;
    w.addClass(without, {});

    ParsedAbc parsed = parseAbc(w.build());
    ASSERT_EQ(parsed.abc->instances.size(), 2u);
    const InstanceInfo& a = parsed.abc->instances[0];
    EXPECT_EQ(a.name, 1u);
    EXPECT_EQ(a.super_name, 2u);
    // ClassSealed (0x01) and ClassProtectedNs (0x08) together.
    EXPECT_EQ(a.flags, 0x09);
    EXPECT_EQ(a.protectedNs, 9u);
    EXPECT_EQ(asVector(a.interface), (Indices{3, 4}));
    EXPECT_EQ(a.iinit, 5u);
    ASSERT_EQ(a.trait.size(), 1u);
    EXPECT_EQ(a.trait[0]->name, 6u);

    const InstanceInfo& b = parsed.abc->instances[1];
    EXPECT_EQ(b.name, 10u);
    EXPECT_EQ(b.super_name, 0u);
    EXPECT_EQ(b.flags, InstanceFlag::ClassInterface);
    // With the flag clear the field keeps 0, not the 9 set in the spec. The iinit of 11 checked
    // below shows that no byte was taken for the absent field.
    EXPECT_EQ(b.protectedNs, 0u);
    EXPECT_TRUE(b.interface.empty());
    EXPECT_EQ(b.iinit, 11u);
    EXPECT_TRUE(b.trait.empty());
}

// The writer is given each instance together with its class, but the block holds all instances and
// then all classes. The two tables are matched by index: instances[1] and classes[1] describe the
// same class, so their order must be kept.
TEST(abc_Classes, InstancesComeFirstThenTheirClasses) {
    AbcWriter w;
    InstanceSpec first;
    first.name = 1;
    first.iinit = 2;
    ClassSpec firstClass;
    firstClass.cinit = 3;
    firstClass.traits = {slotTrait(4, 1)};
    w.addClass(first, firstClass);
    InstanceSpec second;
    second.name = 5;
    second.iinit = 6;
    ClassSpec secondClass;
    secondClass.cinit = 7;
    w.addClass(second, secondClass);
    // The traits repeat the instance names 1 and 5 with the class indices 0 and 1. Scripts come
    // after the classes, so their init values also show that the class table ended where it
    // should.
    w.addScript(8, {classTrait(1, 0), classTrait(5, 1)});
    w.addScript(9, {});

    ParsedAbc parsed = parseAbc(w.build());
    const AbcFile& abc = *parsed.abc;
    ASSERT_EQ(abc.instances.size(), 2u);
    ASSERT_EQ(abc.classes.size(), 2u);
    EXPECT_EQ(abc.instances[0].name, 1u);
    EXPECT_EQ(abc.instances[0].iinit, 2u);
    EXPECT_EQ(abc.instances[1].name, 5u);
    EXPECT_EQ(abc.instances[1].iinit, 6u);
    EXPECT_EQ(abc.classes[0].cinit, 3u);
    ASSERT_EQ(abc.classes[0].traits.size(), 1u);
    EXPECT_EQ(abc.classes[0].traits[0]->name, 4u);
    EXPECT_EQ(abc.classes[1].cinit, 7u);
    EXPECT_TRUE(abc.classes[1].traits.empty());

    ASSERT_EQ(abc.scripts.size(), 2u);
    EXPECT_EQ(abc.scripts[0].init, 8u);
    EXPECT_EQ(abc.scripts[0].traits.size(), 2u);
    EXPECT_EQ(abc.scripts[1].init, 9u);
    EXPECT_TRUE(abc.scripts[1].traits.empty());
}

TEST(abc_MethodBodies, FieldsCodeExceptionsAndTraits) {
    AbcWriter w;
    // The first argument is the index of the method this body belongs to, not the position of the
    // body in its table: body 0 belongs to method 2 here.
    BodySpec spec = bodyFor(2, {0xD0, 0x30, 0x47});
    spec.maxStack = 3;
    spec.localCount = 4;
    spec.initScopeDepth = 5;
    spec.maxScopeDepth = 6;
    // Each row is from, to, target, exc_type and var_name, in that order. The second has exc_type
    // 0, which must be kept as it is.
    spec.exceptions = {{1, 2, 3, 4, 5}, {6, 7, 8, 0, 9}};
    spec.traits = {slotTrait(10, 1, 11)};
    w.addBody(spec);
    // Sits right behind the traits of the first body. Its method index 7 comes out right only if
    // the code, exceptions and traits before it were all read to their exact ends.
    w.addBody(bodyFor(7, {0x47}));
    ParsedAbc parsed = parseAbc(w.build());
    ASSERT_EQ(parsed.abc->methodBodies.size(), 2u);
    const MethodBodyInfo& b = parsed.abc->methodBodies[0];
    EXPECT_EQ(b.method, 2u);
    EXPECT_EQ(b.max_stack, 3u);
    EXPECT_EQ(b.local_count, 4u);
    EXPECT_EQ(b.init_scope_depth, 5u);
    EXPECT_EQ(b.max_scope_depth, 6u);
    EXPECT_EQ(b.code_length, 3u);
    EXPECT_EQ(codeOf(b), (std::vector<std::uint8_t>{0xD0, 0x30, 0x47}));
    ASSERT_EQ(b.exception.size(), 2u);
    EXPECT_EQ(b.exception[0].from, 1u);
    EXPECT_EQ(b.exception[0].to, 2u);
    EXPECT_EQ(b.exception[0].target, 3u);
    EXPECT_EQ(b.exception[0].exc_type, 4u);
    EXPECT_EQ(b.exception[0].var_name, 5u);
    EXPECT_EQ(b.exception[1].from, 6u);
    EXPECT_EQ(b.exception[1].exc_type, 0u);
    EXPECT_EQ(b.exception[1].var_name, 9u);
    ASSERT_EQ(b.traits.size(), 1u);
    EXPECT_EQ(b.traits[0]->name, 10u);

    EXPECT_EQ(parsed.abc->methodBodies[1].method, 7u);
    EXPECT_EQ(codeOf(parsed.abc->methodBodies[1]), (std::vector<std::uint8_t>{0x47}));
}

// A code length of zero must not end the record early. If it did, the exception and trait lists
// would be taken for the start of the next body, and method 6 would not be found below.
TEST(abc_MethodBodies, EmptyCodeStillReadsExceptionsAndTraits) {
    AbcWriter w;
    BodySpec spec = bodyFor(1, {});
    spec.exceptions = {{0, 0, 0, 3, 4}};
    spec.traits = {slotTrait(5, 2)};
    w.addBody(spec);
    w.addBody(bodyFor(6, {0x47}));
    ParsedAbc parsed = parseAbc(w.build());
    ASSERT_EQ(parsed.abc->methodBodies.size(), 2u);
    const MethodBodyInfo& b = parsed.abc->methodBodies[0];
    EXPECT_EQ(b.code_length, 0u);
    EXPECT_TRUE(b.code.empty());
    ASSERT_EQ(b.exception.size(), 1u);
    EXPECT_EQ(b.exception[0].exc_type, 3u);
    ASSERT_EQ(b.traits.size(), 1u);
    EXPECT_EQ(b.traits[0]->name, 5u);
    EXPECT_EQ(parsed.abc->methodBodies[1].method, 6u);
}

TEST(abc_AbcFileParse, TheVersionIsNotChecked) {
    // Builds the same content each time, so the version is the only thing that differs between the
    // rounds.
    auto block = [](std::uint16_t minor, std::uint16_t major) {
        AbcWriter w;
        w.addSimpleClass("pkg", "Name");
        w.addInt(-3);
        return w.build(minor, major);
    };
    // Pairs are minor first, then major, as in the block; the trace prints them the other way
    // round, so the first one reads 46.16.
    for (auto [minor, major] : {std::pair{16, 46}, std::pair{12, 47}, std::pair{0, 0}, std::pair{0xFFFF, 0xFFFF}}) {
        SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
        Bytes bytes = block(static_cast<std::uint16_t>(minor), static_cast<std::uint16_t>(major));
        ParsedAbc parsed = parseAbc(bytes);
        EXPECT_EQ(parsed.consumed, bytes.size());
        // Only -3 was added. The 0 in front is entry 0 of the pool, which the parsed table holds
        // so that indices from the file can be used directly.
        EXPECT_EQ(asVector(parsed.abc->ints), (std::vector<std::int32_t>{0, -3}));
        EXPECT_EQ(parsed.abc->instances.size(), 1u);
        // One addSimpleClass call brings three method bodies along with its single instance.
        EXPECT_EQ(parsed.abc->methodBodies.size(), 3u);
    }
}

// The end of the block must come from its own counts and not from the reader's limit. The limit
// here is one byte larger than the block, so the reader is not exhausted and 0x11 is still waiting
// in the stream.
TEST(abc_AbcFileParse, ReturnsTheBytesOfTheBlockAndStopsThere) {
    AbcWriter w;
    w.addSimpleClass("a.b", "C");
    Bytes bytes = w.build();
    Bytes inTag = bytes;
    inTag.push_back(0x11);  // a byte of the tag after the ABC block
    ParsedAbc parsed = parseAbc(inTag);
    EXPECT_EQ(parsed.consumed, bytes.size());
    EXPECT_FALSE(parsed.exhausted);
    EXPECT_EQ(parsed.nextByte, 0x11);
}

// DoABC tags inside a whole SWF file.

Bytes doAbcBody(std::string_view name, const Bytes& abc, const Bytes& after = {}) {
    // Four bytes of flags, the name with its closing zero byte, then the block. Whatever is in
    // `after` still lies inside the tag but no longer belongs to the block.
    ByteWriter w;
    w.u32(1).raw(name).u8(0).raw(abc).raw(after);
    return w.take();
}

// A block whose single class carries the given name, so that a test can tell which tag an entry of
// abcFiles came from.
Bytes oneClass(std::string_view name) {
    AbcWriter w;
    w.addSimpleClass("", name);
    return w.build();
}

// Follows the first instance's name index to its multiname, and that one's name index to the
// string pool. An empty result can mean no instance, no such multiname or string, or a truly empty
// name, so the tests compare it with names that are not empty.
std::string firstClassName(const AbcFile& abc) {
    if (abc.instances.empty()) {
        return "";
    }
    const MultinameInfo* m = abc.multinameAt(abc.instances[0].name);
    const std::string* name = m ? abc.stringAt(m->name) : nullptr;
    return name ? *name : "";
}

// The second tag has an empty name, so its zero byte comes right after the flags. The block must
// start directly behind that byte, which class B shows.
TEST(abc_DoAbcTag, KeepsTheTagNameUpToItsZeroByte) {
    auto document =
        parseBytes(swfFile({doAbcTag("frame1/main", oneClass("A")), doAbcTag("", oneClass("B")), endTag()}));
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->tagName, "frame1/main");
    EXPECT_EQ(firstClassName(*files[0]), "A");
    EXPECT_EQ(files[1]->tagName, "");
    EXPECT_EQ(firstClassName(*files[1]), "B");
}

// Three bytes stay unread when the first block ends. The tag walk has to go on from the end of the
// tag; starting at the 0x01 would take those bytes for the next tag header.
TEST(abc_DoAbcTag, BytesLeftInTheTagAreSkipped) {
    auto document = parseBytes(swfFile(
        {tag(82, doAbcBody("first", oneClass("A"), {0x01, 0x02, 0x03})), doAbcTag("second", oneClass("B")), endTag()}));
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(firstClassName(*files[0]), "A");
    EXPECT_EQ(files[1]->tagName, "second");
    EXPECT_EQ(firstClassName(*files[1]), "B");
}

TEST(abc_DoAbcTag, ANameWithoutItsZeroByteEndsWithTheTag) {
    // Flags and a name, no zero byte, nothing else: the name must not swallow the next tag.
    Bytes body = ByteWriter().u32(1).raw("cut").take();
    auto document = parseBytes(swfFile({tag(82, body), doAbcTag("next", oneClass("B")), endTag()}));
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->tagName, "cut");
    EXPECT_TRUE(files[0]->instances.empty());
    // The tag still gives an entry in the list, with empty tables. The string pool has size 1 even
    // so, because entry 0 is there without any byte of the block having been read.
    EXPECT_EQ(files[0]->strings.size(), 1u);
    EXPECT_EQ(files[1]->tagName, "next");
    EXPECT_EQ(firstClassName(*files[1]), "B");
}

TEST(abc_DoAbcTag, BothCodesAreRead) {
    // A DoABC after the End tag still counts; code 72 (the flagless DoABC
    // of early players) holds the block alone, and has no name.
    auto document = parseBytes(swfFile({tag(72, oneClass("Old")), endTag(), doAbcTag("late", oneClass("Late"))}));
    // Entries stand in the order of their tags, so the one after the End tag comes last.
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->tagName, "");
    EXPECT_EQ(firstClassName(*files[0]), "Old");
    EXPECT_EQ(files[1]->tagName, "late");
    EXPECT_EQ(firstClassName(*files[1]), "Late");
}

TEST(abc_DoAbcTag, LongTagHeaderAndPipedDelivery) {
    AbcWriter w;
    // Forty classes make the body far longer than the 62 bytes that a short SWF tag header can
    // state.
    for (int i = 0; i < 40; ++i) {
        w.addSimpleClass("p", "C" + std::to_string(i));
    }
    Bytes file = swfFile({tag(82, doAbcBody("big", w.build()), true), doAbcTag("small", oneClass("S")), endTag()});
    // A pipe cannot be seeked and may hand over data in small pieces, so reads must carry on
    // across such pieces and skipping must work by reading. The small second tag shows that the
    // position was right after the big one.
    auto document = parseBytesThroughPipe(file, 7);
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->instances.size(), 40u);
    EXPECT_EQ(firstClassName(*files[0]), "C0");
    EXPECT_EQ(firstClassName(*files[1]), "S");
}

}  // namespace
}  // namespace tolvask
