// Builds ABC blocks byte by byte, for tests, benchmarks and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvask::testing {

using Bytes = std::vector<std::uint8_t>;

// Appends the primitive encodings of the ABC and SWF formats.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t value);
    ByteWriter& u16(std::uint16_t value);  // little-endian
    ByteWriter& u32(std::uint32_t value);  // little-endian
    ByteWriter& u30(std::uint32_t value);  // variable length, 1 to 5 bytes
    ByteWriter& s32(std::int32_t value);   // variable length, sign in bit 6 of the last byte
    ByteWriter& d64(double value);         // little-endian IEEE 754
    ByteWriter& str(std::string_view text);  // u30 length, then the bytes
    ByteWriter& raw(const Bytes& bytes);
    ByteWriter& raw(std::string_view bytes);

    const Bytes& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

struct TraitSpec {
    std::uint32_t name = 0;  // multiname index
    std::uint8_t kind = 0;   // whole kind byte, attributes included
    // Slot and const: id, type, value; class: id, classi; function: id, method; method: disp id, method.
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t vindex = 0;
    std::uint8_t vkind = 0;
    std::vector<std::uint32_t> metadata;  // written when kind has the Metadata attribute
};

TraitSpec slotTrait(std::uint32_t name, std::uint32_t slotId, std::uint32_t type = 0, std::uint32_t vindex = 0,
                    std::uint8_t vkind = 0);
TraitSpec classTrait(std::uint32_t name, std::uint32_t classIndex, std::uint32_t slotId = 0);
TraitSpec methodTrait(std::uint32_t name, std::uint32_t method, std::uint8_t kind = 1);

struct MethodSpec {
    std::vector<std::uint32_t> paramTypes;
    std::uint32_t returnType = 0;
    std::uint32_t name = 0;
    std::uint8_t flags = 0;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> options;  // (val, kind); needs HasOptional
    std::vector<std::uint32_t> paramNames;                        // needs HasParamNames
};

struct InstanceSpec {
    std::uint32_t name = 0;
    std::uint32_t superName = 0;
    std::uint8_t flags = 0;
    std::uint32_t protectedNs = 0;
    std::vector<std::uint32_t> interfaces;
    std::uint32_t iinit = 0;
    std::vector<TraitSpec> traits;
};

struct ClassSpec {
    std::uint32_t cinit = 0;
    std::vector<TraitSpec> traits;
};

struct ExceptionSpec {
    std::uint32_t from = 0, to = 0, target = 0, excType = 0, varName = 0;
};

struct BodySpec {
    std::uint32_t method = 0;
    std::uint32_t maxStack = 1, localCount = 1, initScopeDepth = 0, maxScopeDepth = 1;
    Bytes code;
    std::vector<ExceptionSpec> exceptions;
    std::vector<TraitSpec> traits;
};

BodySpec bodyFor(std::uint32_t method, Bytes code);

// An ABC block under construction. Every add returns the index of the new
// entry; pool entry 0 is implicit, as in the format.
class AbcWriter {
public:
    std::uint32_t addInt(std::int32_t value);
    std::uint32_t addUint(std::uint32_t value);
    std::uint32_t addDouble(double value);
    std::uint32_t addString(std::string_view text);  // the same text gives the same index
    std::uint32_t addNamespace(std::uint8_t kind, std::uint32_t nameString);
    std::uint32_t addNamespace(std::uint8_t kind, std::string_view name);
    std::uint32_t packageNamespace(std::string_view name);  // kind 0x16, shared per name
    std::uint32_t addNsSet(const std::vector<std::uint32_t>& namespaces);
    std::uint32_t addQName(std::uint32_t ns, std::uint32_t nameString, std::uint8_t kind = 0x07);
    std::uint32_t addQName(std::uint32_t ns, std::string_view name);
    // "pkg.Name" or "Name": a QName in a package namespace.
    std::uint32_t qualifiedName(std::string_view package, std::string_view name);
    std::uint32_t addMultiname(std::uint32_t nameString, std::uint32_t nsSet, std::uint8_t kind = 0x09);
    std::uint32_t addTypeName(std::uint32_t base, const std::vector<std::uint32_t>& params);
    // Any multiname entry as raw bytes (kind byte first).
    std::uint32_t addRawMultiname(const Bytes& bytes);

    std::uint32_t addMethod(const MethodSpec& method);
    std::uint32_t addMetadata(std::uint32_t name, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& items);
    // An instance and its class, which share one index.
    std::uint32_t addClass(const InstanceSpec& instance, const ClassSpec& cls);
    std::uint32_t addScript(std::uint32_t init, const std::vector<TraitSpec>& traits);
    std::uint32_t addBody(const BodySpec& body);

    // A class with empty initialisers, listed by a script of its own.
    std::uint32_t addSimpleClass(std::string_view package, std::string_view name);
    // The same for any multiname as the class's name, with instance traits and flags.
    std::uint32_t addNamedClass(std::uint32_t name, std::vector<TraitSpec> instanceTraits = {},
                                std::uint8_t flags = 0);

    // Counts written in place of the real ones (damage for tests); 0 keeps the real count.
    std::uint32_t overrideStringCount = 0;

    Bytes build(std::uint16_t minor = 16, std::uint16_t major = 46) const;

private:
    std::vector<Bytes> ints_, uints_, doubles_, strings_, namespaces_, nsSets_, multinames_;
    std::unordered_map<std::string, std::uint32_t> stringIndex_;
    std::unordered_map<std::string, std::uint32_t> packageNamespaces_;
    std::vector<Bytes> methods_, metadata_, instances_, classes_, scripts_, bodies_;
};

// The bytes of one trait as the format writes it.
void writeTrait(ByteWriter& out, const TraitSpec& trait);

}  // namespace tolvask::testing
