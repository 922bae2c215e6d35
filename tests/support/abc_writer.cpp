/*
 * Encodes each entry of an ABC block to bytes as soon as it is added and returns its index, so an
 * entry is normally added after the ones it refers to. ByteWriter holds the primitive encodings
 * and chains its calls; the add methods of AbcWriter encode an entry with it and append the bytes
 * to the table for that kind of entry. build then joins the tables in the order the format fixes.
 * Indices and flags are written as given, without a check, so a malformed block can be built too.
 */
#include "support/abc_writer.h"

#include <cstring>

namespace tolvask::testing {

ByteWriter& ByteWriter::u8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

// Shifts rather than a memory copy pick the bytes, so the host's byte order has no effect: 0x1234
// gives 34 12.
ByteWriter& ByteWriter::u16(std::uint16_t value) {
    u8(value & 0xFF);
    return u8(value >> 8);
}

ByteWriter& ByteWriter::u32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        u8((value >> (8 * i)) & 0xFF);
    }
    return *this;
}

// Seven bits a byte, lowest group first, with bit 7 set while more follow: 300 gives AC 02. The
// loop tests at its end so that 0 still gives one byte. Values above 30 bits are not cut;
// 0xFFFFFFFF takes five bytes.
ByteWriter& ByteWriter::u30(std::uint32_t value) {
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        u8(value ? (byte | 0x80) : byte);
    } while (value);
    return *this;
}

ByteWriter& ByteWriter::s32(std::int32_t value) {
    // Groups of 7 bits until what is left is all sign; the last byte keeps the
    // sign in its bit 6.
    std::int64_t v = value;
    for (;;) {
        std::uint8_t byte = v & 0x7F;
        v >>= 7;
        // Stopping needs both an all-sign rest and a bit 6 that agrees with it, or a reader would
        // extend the wrong sign. 64 leaves v at 0 but has bit 6 set, so it becomes C0 00; -1 fits
        // in the single byte 7F.
        bool done = (v == 0 && !(byte & 0x40)) || (v == -1 && (byte & 0x40));
        if (done) {
            return u8(byte);
        }
        u8(byte | 0x80);
    }
}

ByteWriter& ByteWriter::d64(double value) {
    std::uint64_t bits;
    // Copying the bits into an integer is the defined way to read a double's representation; the
    // shifts below then fix the byte order.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        u8((bits >> (8 * i)) & 0xFF);
    }
    return *this;
}

// The length counts bytes, not characters, so text outside ASCII has a prefix larger than its
// character count.
ByteWriter& ByteWriter::str(std::string_view text) {
    u30(static_cast<std::uint32_t>(text.size()));
    return raw(text);
}

ByteWriter& ByteWriter::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::raw(std::string_view bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// The depths keep the BodySpec defaults, which allow one stack value, one register and one scope.
// A caller whose code needs more must raise them before addBody.
BodySpec bodyFor(std::uint32_t method, Bytes code) {
    BodySpec body;
    body.method = method;
    body.code = std::move(code);
    return body;
}

// With vindex 0 the slot has no initial value, and writeTrait then leaves vkind out whatever is
// passed here.
TraitSpec slotTrait(std::uint32_t name, std::uint32_t slotId, std::uint32_t type, std::uint32_t vindex,
                    std::uint8_t vkind) {
    TraitSpec t;
    t.name = name;
    t.kind = 0;
    t.a = slotId;
    t.b = type;
    t.vindex = vindex;
    t.vkind = vkind;
    return t;
}

TraitSpec classTrait(std::uint32_t name, std::uint32_t classIndex, std::uint32_t slotId) {
    TraitSpec t;
    t.name = name;
    t.kind = 4;
    t.a = slotId;
    t.b = classIndex;
    return t;
}

// The disp id in a stays 0. kind may be the getter or setter kind, or carry attribute bits, since
// writeTrait lays all of these out alike.
TraitSpec methodTrait(std::uint32_t name, std::uint32_t method, std::uint8_t kind) {
    TraitSpec t;
    t.name = name;
    t.kind = kind;
    t.b = method;
    return t;
}

void writeTrait(ByteWriter& out, const TraitSpec& trait) {
    out.u30(trait.name).u8(trait.kind);
    // The low four bits choose the layout and the high four are attributes, so they are masked off
    // here. Kinds 0 and 6 are slot and const, whose vkind byte exists only after a nonzero vindex:
    // slot 1 named 5 with no type or value gives 05 00 01 00 00.
    switch (trait.kind & 0x0F) {
    case 0:
    case 6:
        out.u30(trait.a).u30(trait.b).u30(trait.vindex);
        if (trait.vindex != 0) {
            out.u8(trait.vkind);
        }
        break;
    default:  // class, function, method, getter, setter: two u30 fields
        out.u30(trait.a).u30(trait.b);
        break;
    }
    // Without this bit a reader expects the next trait right here, so even a zero metadata count
    // must not be written.
    if (trait.kind & 0x40) {
        out.u30(static_cast<std::uint32_t>(trait.metadata.size()));
        for (std::uint32_t m : trait.metadata) {
            out.u30(m);
        }
    }
}

namespace {

void writeTraits(ByteWriter& out, const std::vector<TraitSpec>& traits) {
    out.u30(static_cast<std::uint32_t>(traits.size()));
    for (const TraitSpec& t : traits) {
        writeTrait(out, t);
    }
}

// firstIndex is 1 for the constant pool tables, whose entry 0 is never stored, and 0 for the rest.
// The first int therefore gets index 1 and the first method index 0.
std::uint32_t append(std::vector<Bytes>& table, Bytes entry, std::uint32_t firstIndex) {
    table.push_back(std::move(entry));
    return static_cast<std::uint32_t>(table.size() - 1 + firstIndex);
}

// The count includes the implicit entry 0: two entries are announced as 3, while an empty table is
// announced as 0. An override changes the count alone; the real entries still follow it.
void writePoolTable(ByteWriter& out, const std::vector<Bytes>& table, std::uint32_t countOverride = 0) {
    std::uint32_t count = table.empty() ? 0 : static_cast<std::uint32_t>(table.size() + 1);
    out.u30(countOverride ? countOverride : count);
    for (const Bytes& entry : table) {
        out.raw(entry);
    }
}

void writeList(ByteWriter& out, const std::vector<Bytes>& list) {
    out.u30(static_cast<std::uint32_t>(list.size()));
    for (const Bytes& entry : list) {
        out.raw(entry);
    }
}

}  // namespace

// The temporary writer lives until the end of the full expression, so take can move its bytes
// straight into append. Equal numbers are not merged; each call adds an entry.
std::uint32_t AbcWriter::addInt(std::int32_t value) { return append(ints_, ByteWriter().s32(value).take(), 1); }
std::uint32_t AbcWriter::addUint(std::uint32_t value) { return append(uints_, ByteWriter().u30(value).take(), 1); }
std::uint32_t AbcWriter::addDouble(double value) { return append(doubles_, ByteWriter().d64(value).take(), 1); }

std::uint32_t AbcWriter::addString(std::string_view text) {
    // Looking the text up first keeps one entry per text, so names built from the same text share
    // a string index.
    auto found = stringIndex_.find(std::string(text));
    if (found != stringIndex_.end()) {
        return found->second;
    }
    std::uint32_t index = append(strings_, ByteWriter().str(text).take(), 1);
    stringIndex_.emplace(std::string(text), index);
    return index;
}

std::uint32_t AbcWriter::addNamespace(std::uint8_t kind, std::uint32_t nameString) {
    return append(namespaces_, ByteWriter().u8(kind).u30(nameString).take(), 1);
}

std::uint32_t AbcWriter::addNamespace(std::uint8_t kind, std::string_view name) {
    return addNamespace(kind, addString(name));
}

// Only namespaces made through this method are shared. A direct addNamespace call with kind 0x16
// and the same name adds a separate entry that this map does not know.
std::uint32_t AbcWriter::packageNamespace(std::string_view name) {
    auto found = packageNamespaces_.find(std::string(name));
    if (found != packageNamespaces_.end()) {
        return found->second;
    }
    std::uint32_t index = addNamespace(0x16, name);
    packageNamespaces_.emplace(std::string(name), index);
    return index;
}

std::uint32_t AbcWriter::addNsSet(const std::vector<std::uint32_t>& namespaces) {
    ByteWriter w;
    w.u30(static_cast<std::uint32_t>(namespaces.size()));
    for (std::uint32_t ns : namespaces) {
        w.u30(ns);
    }
    return append(nsSets_, w.take(), 1);
}

// The namespace comes before the name here, while addMultiname writes the name first and then the
// namespace set. Nothing is merged: a caller that wants one index for a name must keep it.
std::uint32_t AbcWriter::addQName(std::uint32_t ns, std::uint32_t nameString, std::uint8_t kind) {
    return append(multinames_, ByteWriter().u8(kind).u30(ns).u30(nameString).take(), 1);
}

std::uint32_t AbcWriter::addQName(std::uint32_t ns, std::string_view name) { return addQName(ns, addString(name)); }

std::uint32_t AbcWriter::qualifiedName(std::string_view package, std::string_view name) {
    return addQName(packageNamespace(package), name);
}

std::uint32_t AbcWriter::addMultiname(std::uint32_t nameString, std::uint32_t nsSet, std::uint8_t kind) {
    return append(multinames_, ByteWriter().u8(kind).u30(nameString).u30(nsSet).take(), 1);
}

// Kind 0x1D is a generic type applied to its parameters, all given as multiname indices. Base 3
// with the one parameter 4 gives 1D 03 01 04.
std::uint32_t AbcWriter::addTypeName(std::uint32_t base, const std::vector<std::uint32_t>& params) {
    ByteWriter w;
    w.u8(0x1D).u30(base).u30(static_cast<std::uint32_t>(params.size()));
    for (std::uint32_t p : params) {
        w.u30(p);
    }
    return append(multinames_, w.take(), 1);
}

std::uint32_t AbcWriter::addRawMultiname(const Bytes& bytes) { return append(multinames_, bytes, 1); }

std::uint32_t AbcWriter::addMethod(const MethodSpec& m) {
    ByteWriter w;
    w.u30(static_cast<std::uint32_t>(m.paramTypes.size())).u30(m.returnType);
    for (std::uint32_t t : m.paramTypes) {
        w.u30(t);
    }
    w.u30(m.name).u8(m.flags);
    // options is written only under this flag, with its own count, and is ignored otherwise.
    if (m.flags & 0x08) {
        w.u30(static_cast<std::uint32_t>(m.options.size()));
        for (const auto& [val, kind] : m.options) {
            w.u30(val).u8(kind);
        }
    }
    // The names have no count of their own: a reader takes as many as there are parameters, so
    // paramNames must be as long as paramTypes for the block to parse.
    if (m.flags & 0x80) {
        for (std::uint32_t n : m.paramNames) {
            w.u30(n);
        }
    }
    return append(methods_, w.take(), 0);
}

std::uint32_t AbcWriter::addMetadata(std::uint32_t name,
                                     const std::vector<std::pair<std::uint32_t, std::uint32_t>>& items) {
    ByteWriter w;
    w.u30(name).u30(static_cast<std::uint32_t>(items.size()));
    for (const auto& [key, value] : items) {
        w.u30(key).u30(value);
    }
    return append(metadata_, w.take(), 0);
}

// Adds to instances_ and classes_ together and nowhere else do they grow, so both have the same
// length and the one returned index serves for both.
std::uint32_t AbcWriter::addClass(const InstanceSpec& i, const ClassSpec& c) {
    ByteWriter w;
    w.u30(i.name).u30(i.superName).u8(i.flags);
    // The protected namespace is a field of the entry only when this flag is set.
    if (i.flags & 0x08) {
        w.u30(i.protectedNs);
    }
    w.u30(static_cast<std::uint32_t>(i.interfaces.size()));
    for (std::uint32_t n : i.interfaces) {
        w.u30(n);
    }
    w.u30(i.iinit);
    writeTraits(w, i.traits);
    append(instances_, w.take(), 0);

    ByteWriter cw;
    cw.u30(c.cinit);
    writeTraits(cw, c.traits);
    return append(classes_, cw.take(), 0);
}

std::uint32_t AbcWriter::addScript(std::uint32_t init, const std::vector<TraitSpec>& traits) {
    ByteWriter w;
    w.u30(init);
    writeTraits(w, traits);
    return append(scripts_, w.take(), 0);
}

std::uint32_t AbcWriter::addBody(const BodySpec& b) {
    ByteWriter w;
    w.u30(b.method).u30(b.maxStack).u30(b.localCount).u30(b.initScopeDepth).u30(b.maxScopeDepth);
    w.u30(static_cast<std::uint32_t>(b.code.size())).raw(b.code);
    w.u30(static_cast<std::uint32_t>(b.exceptions.size()));
    for (const ExceptionSpec& e : b.exceptions) {
        w.u30(e.from).u30(e.to).u30(e.target).u30(e.excType).u30(e.varName);
    }
    writeTraits(w, b.traits);
    return append(bodies_, w.take(), 0);
}

std::uint32_t AbcWriter::addSimpleClass(std::string_view package, std::string_view name) {
    return addNamedClass(qualifiedName(package, name));
}

// Adds three methods with bodies, the class, and a script whose single trait names the class. In a
// fresh writer the methods get indices 0, 1 and 2; methods the caller added earlier for
// instanceTraits keep theirs. The superclass index stays 0.
std::uint32_t AbcWriter::addNamedClass(std::uint32_t name, std::vector<TraitSpec> instanceTraits,
                                       std::uint8_t flags) {
    std::uint32_t iinit = addMethod({});
    std::uint32_t cinit = addMethod({});
    std::uint32_t init = addMethod({});
    // getlocal0, pushscope, returnvoid
    for (std::uint32_t method : {iinit, cinit, init}) {
        addBody(bodyFor(method, {0xD0, 0x30, 0x47}));
    }
    InstanceSpec instance;
    instance.name = name;
    instance.flags = flags;
    instance.iinit = iinit;
    instance.traits = std::move(instanceTraits);
    ClassSpec cls;
    cls.cinit = cinit;
    std::uint32_t index = addClass(instance, cls);
    addScript(init, {classTrait(name, index)});
    return index;
}

// The tables carry no tags, so a reader knows them by their order alone. Nothing is consumed: more
// entries can be added and build called again.
Bytes AbcWriter::build(std::uint16_t minor, std::uint16_t major) const {
    ByteWriter w;
    w.u16(minor).u16(major);
    writePoolTable(w, ints_);
    writePoolTable(w, uints_);
    writePoolTable(w, doubles_);
    writePoolTable(w, strings_, overrideStringCount);
    writePoolTable(w, namespaces_);
    writePoolTable(w, nsSets_);
    writePoolTable(w, multinames_);
    writeList(w, methods_);
    writeList(w, metadata_);
    // One count covers both tables, and classes follow the instances with no count of their own.
    w.u30(static_cast<std::uint32_t>(instances_.size()));
    for (const Bytes& i : instances_) {
        w.raw(i);
    }
    for (const Bytes& c : classes_) {
        w.raw(c);
    }
    writeList(w, scripts_);
    writeList(w, bodies_);
    return w.take();
}

}  // namespace tolvask::testing
