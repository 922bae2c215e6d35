// Reading an ABC block, table by table, in the order of the format.
#include <algorithm>

#include "abc/abc_file.h"
#include "abc/stream_readers.h"
#include "abc/trait_reader.h"

namespace tolvask {
namespace {

// Lists are read here first, then copied into the arena at their final size.
// What these vectors hold is charged while the block is read.
struct ListScratch {
    // Shared by every list of plain indices: namespace sets, parameter types and names, type
    // parameters, interfaces. Each new list clears it, so the previous one must have been copied
    // out by then.
    std::vector<std::uint32_t> indices;
    std::vector<OptionDetail> options;
    std::vector<MetadataItem> items;
    std::vector<ExceptionInfo> handlers;
    std::vector<TraitPtr> traits;

    // Call this once, after the last list has been read: the vectors are still charged while any
    // table may reuse them.
    void release(AbcReader& reader) {
        reader.release(scratchCharge(indices) + scratchCharge(options) + scratchCharge(items) +
                       scratchCharge(handlers) + scratchCharge(traits));
    }
};

// Calls `readEntry` for `count` entries while data is left and the budget
// holds them. Entry 0 of a pool table is not in the file, so pool counts read count − 1.
template <typename Table, typename ReadEntry>
void readEntries(AbcReader& reader, Table& table, std::uint32_t count, std::uint64_t minBytes,
                 ReadEntry readEntry) {
    // The claimed count passes through entriesThatFit before anything is reserved, so a damaged
    // count does not set the size of the table by itself.
    if (!reader.reserveCharged(table, table.size() + reader.entriesThatFit(count, minBytes))) {
        return;
    }
    for (std::uint32_t i = 0; i < count && !reader.exhausted(); ++i) {
        // Room is reserved and charged before the entry is added, so emplace_back does not grow
        // the table outside the budget. A full table of 4 entries asks for room for 9.
        if (table.size() == table.capacity() && !reader.reserveCharged(table, table.size() * 2 + 1)) {
            return;
        }
        table.emplace_back();
        // The callback holds a reference into the table and must not add to that same table. Lists
        // inside an entry go through a different vector.
        readEntry(table.back());
    }
}

template <typename Table, typename ReadEntry>
void readPoolTable(AbcReader& reader, Table& table, std::uint64_t minBytes, ReadEntry readEntry) {
    std::uint32_t count;
    reader.readU30(count);
    // The default entry made here is entry 0, so indices from the file can be used unchanged.
    // Counts 0 and 1 both leave just that entry; a count of 5 reads four more, at indices 1 to 4.
    table.clear();
    table.emplace_back();
    readEntries(reader, table, count > 1 ? count - 1 : 0, minBytes, readEntry);
}

// Reads `count` entries into `scratch` (reused from list to list), then
// copies them into the file's arena, charged, as the record's list.
template <typename T, typename ReadEntry>
std::span<const T> readList(AbcReader& reader, AbcFile& abc, std::vector<T>& scratch, std::uint32_t count,
                            std::uint64_t minBytes, ReadEntry readEntry) {
    scratch.clear();
    readEntries(reader, scratch, count, minBytes, readEntry);
    if (scratch.empty()) {
        return {};
    }
    // The scratch vector is overwritten by the next list, so the record gets a span over the
    // arena's copy and is valid only as long as the arena.
    return keepCharged(reader, scratch, [&] { return abc.arena.copy(std::span<const T>(scratch)); });
}

std::span<const std::uint32_t> readU30List(AbcReader& reader, AbcFile& abc, std::vector<std::uint32_t>& scratch,
                                           std::uint32_t count) {
    return readList(reader, abc, scratch, count, 1, [&](std::uint32_t& entry) { reader.readU30(entry); });
}

void readConstantPool(AbcReader& reader, AbcFile& abc, ListScratch& scratch) {
    reader.enterTable("integer");
    readPoolTable(reader, abc.ints, 1, [&](std::int32_t& v) { reader.readS32(v); });
    reader.enterTable("unsigned integer");
    readPoolTable(reader, abc.uints, 1, [&](std::uint32_t& v) { reader.readU30(v); });
    reader.enterTable("double");
    // The number after the table is the fewest bytes one entry can take: 8 for a double, 1 for a
    // variable-length integer, 2 for a namespace's kind and name.
    readPoolTable(reader, abc.doubles, 8, [&](double& v) { reader.readDouble(v); });
    reader.enterTable("string");
    readPoolTable(reader, abc.strings, 1, [&](std::string& v) {
        reader.readString(v);
        if (v.capacity() > std::string().capacity()) {  // longer than the text a string keeps inside itself
            // The extra byte is the terminating zero: a capacity of 40 is charged as 41 plus the
            // block overhead.
            reader.charge(v.capacity() + 1 + kHeapBlockOverhead);
        }
    });
    reader.enterTable("namespace");
    readPoolTable(reader, abc.namespaces, 2, [&](NamespaceInfo& ns) {
        reader.readU8(ns.kind);
        reader.readU30(ns.name);
    });
    reader.enterTable("namespace set");
    readPoolTable(reader, abc.nsSets, 1, [&](std::span<const std::uint32_t>& set) {
        std::uint32_t count;
        reader.readU30(count);
        set = readU30List(reader, abc, scratch.indices, count);
    });
    reader.enterTable("multiname");
    readPoolTable(reader, abc.multinames, 1, [&](MultinameInfo& m) {
        reader.readU8(m.kind);
        // The kind alone decides which fields follow and in what order. Reading one too many or
        // too few would shift every later entry, since entries carry no length.
        switch (m.kind) {
        case MultinameKind::QName:
        case MultinameKind::QNameA:
            reader.readU30(m.ns);
            reader.readU30(m.name);
            break;
        case MultinameKind::Multiname:
        case MultinameKind::MultinameA:
            reader.readU30(m.name);
            reader.readU30(m.nsSet);
            break;
        case MultinameKind::RTQName:
        // The namespace is not stored for these kinds; it comes from the operand stack at run
        // time.
        case MultinameKind::RTQNameA:
            reader.readU30(m.name);
            break;
        case MultinameKind::MultinameL:
        // Here the name comes from the stack at run time, and only the namespace set is stored.
        case MultinameKind::MultinameLA:
            reader.readU30(m.nsSet);
            break;
        case MultinameKind::TypeName: {
            // When the budget refuses the charge, the entry keeps its kind but typeName stays
            // null.
            if (!reader.charge(sizeof(TypeNameInfo) + kHeapBlockOverhead)) {
                break;
            }
            m.typeName = std::make_unique<TypeNameInfo>();
            reader.readU30(m.typeName->base);
            std::uint32_t count;
            reader.readU30(count);
            scratch.indices.clear();
            readEntries(reader, scratch.indices, count, 1, [&](std::uint32_t& entry) { reader.readU30(entry); });
            m.typeName->params.assign(scratch.indices.begin(), scratch.indices.end());
            break;
        }
        default:
            break;  // no payload: the entry keeps only its kind
        }
    });
}

void readMethod(AbcReader& reader, AbcFile& abc, ListScratch& scratch, MethodInfo& method) {
    std::uint32_t paramCount;
    reader.readU30(paramCount);
    reader.readU30(method.return_type);
    method.param_type = readU30List(reader, abc, scratch.indices, paramCount);
    reader.readU30(method.name);
    reader.readU8(method.flags);
    // The flags decide whether the two optional lists are present, so they must be read first.
    if (method.flags & MethodFlag::HasOptional) {
        std::uint32_t count;
        reader.readU30(count);
        method.options = readList(reader, abc, scratch.options, count, 2, [&](OptionDetail& option) {
            reader.readU30(option.val);
            reader.readU8(option.kind);
        });
    }
    if (method.flags & MethodFlag::HasParamNames) {
        // Parameter names have no count of their own; there is one for each parameter. Reusing the
        // index scratch is fine because param_type already points into the arena.
        method.param_names = readU30List(reader, abc, scratch.indices, paramCount);
    }
}

void readMetadata(AbcReader& reader, AbcFile& abc, ListScratch& scratch, MetadataInfo& metadata) {
    reader.readU30(metadata.name);
    std::uint32_t count;
    reader.readU30(count);
    metadata.items = readList(reader, abc, scratch.items, count, 2, [&](MetadataItem& item) {
        reader.readU30(item.key);
        reader.readU30(item.value);
    });
}

void readInstance(AbcReader& reader, AbcFile& abc, ListScratch& scratch, InstanceInfo& instance) {
    reader.readU30(instance.name);
    reader.readU30(instance.super_name);
    reader.readU8(instance.flags);
    // The protected namespace is in the data only when this flag is set; otherwise the interface
    // count comes next.
    if (instance.flags & InstanceFlag::ClassProtectedNs) {
        reader.readU30(instance.protectedNs);
    }
    std::uint32_t count;
    reader.readU30(count);
    instance.interface = readU30List(reader, abc, scratch.indices, count);
    reader.readU30(instance.iinit);
    readTraitList(reader, abc, instance.trait, scratch.traits);
}

void readMethodBody(AbcReader& reader, AbcFile& abc, ListScratch& scratch, MethodBodyInfo& body) {
    reader.readU30(body.method);
    reader.readU30(body.max_stack);
    reader.readU30(body.local_count);
    reader.readU30(body.init_scope_depth);
    reader.readU30(body.max_scope_depth);
    reader.readU30(body.code_length);
    // Charges no more than the data left: a claim of 1,000,000 bytes with 300 remaining costs 300.
    // If even that is refused, the body keeps its header fields but has no code, handlers or
    // traits.
    if (body.code_length != 0 && !reader.charge(std::min<std::uint64_t>(body.code_length, reader.remaining()))) {
        return;
    }
    if (body.code_length != 0 && body.code_length <= ModelArena::kBlockSize) {
        std::span<std::uint8_t> room = abc.arena.allocateBytes(body.code_length);
        // The span is cut to the bytes that were really read, so code can be shorter than
        // code_length when the data ends early.
        body.code = room.first(reader.readInto(room.data(), room.size()));
    } else if (body.code_length != 0) {
        // A claim this large may be damage: memory follows the bytes that arrive.
        std::vector<std::uint8_t> bytes;
        reader.readBytes(bytes, body.code_length);
        // Moving the vector in hands its buffer to the arena without copying the code again.
        body.code = abc.arena.adopt(std::move(bytes));
    }
    std::uint32_t count;
    reader.readU30(count);
    body.exception = readList(reader, abc, scratch.handlers, count, 5, [&](ExceptionInfo& e) {
        reader.readU30(e.from);
        reader.readU30(e.to);
        reader.readU30(e.target);
        reader.readU30(e.exc_type);
        reader.readU30(e.var_name);
    });
    readTraitList(reader, abc, body.traits, scratch.traits);
}

}  // namespace

// Call this once for each AbcFile: the pool tables are cleared first, but methods and the tables
// after them are appended to.
std::uint64_t AbcFile::parse(AbcReader& reader) {
    std::uint64_t start = reader.consumed();
    // The version bytes are read only to move past them; no value is rejected.
    std::uint8_t version[4];
    for (std::uint8_t& byte : version) {
        reader.readU8(byte);
    }
    ListScratch scratch;
    readConstantPool(reader, *this, scratch);

    std::uint32_t count;
    reader.enterTable("method");
    reader.readU30(count);
    readEntries(reader, methods, count, 4, [&](MethodInfo& m) { readMethod(reader, *this, scratch, m); });
    reader.enterTable("metadata");
    reader.readU30(count);
    readEntries(reader, metadata, count, 2, [&](MetadataInfo& m) { readMetadata(reader, *this, scratch, m); });
    reader.enterTable("instance");
    reader.readU30(count);
    // Six bytes at least: name, super name, flags, interface count, initializer and trait count,
    // one byte each.
    readEntries(reader, instances, count, 6, [&](InstanceInfo& i) { readInstance(reader, *this, scratch, i); });
    reader.enterTable("class");
    // The class table has no count in the data. It reuses the instance count, so `count` must not
    // be changed between the two, and class i belongs to instance i.
    readEntries(reader, classes, count, 2, [&](ClassInfo& c) {
        reader.readU30(c.cinit);
        readTraitList(reader, *this, c.traits, scratch.traits);
    });
    reader.enterTable("script");
    reader.readU30(count);
    readEntries(reader, scripts, count, 2, [&](ScriptInfo& s) {
        reader.readU30(s.init);
        readTraitList(reader, *this, s.traits, scratch.traits);
    });
    reader.enterTable("method body");
    reader.readU30(count);
    // Eight one-byte fields make the smallest body: the six numbers up to the code length, then
    // the handler count and the trait count.
    readEntries(reader, methodBodies, count, 8, [&](MethodBodyInfo& b) { readMethodBody(reader, *this, scratch, b); });

    scratch.release(reader);
    // Needs the strings, namespaces and multinames in place, since it compares names by their
    // text.
    computeBuiltinTypes();
    return reader.consumed() - start;
}

}  // namespace tolvask
