// The constant pool of an ABC block, as the AVM2 format lays it out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvask {

struct NamespaceInfo {
    std::uint8_t kind = 0;   // namespace kind byte as stored
    std::uint32_t name = 0;  // string index
};

namespace NamespaceKind {
inline constexpr std::uint8_t Namespace = 0x08;
inline constexpr std::uint8_t PackageNamespace = 0x16;
inline constexpr std::uint8_t PackageInternalNs = 0x17;
inline constexpr std::uint8_t ProtectedNamespace = 0x18;
inline constexpr std::uint8_t ExplicitNamespace = 0x19;
inline constexpr std::uint8_t StaticProtectedNs = 0x1A;
inline constexpr std::uint8_t PrivateNs = 0x05;
}  // namespace NamespaceKind

namespace MultinameKind {
inline constexpr std::uint8_t QName = 0x07;
inline constexpr std::uint8_t QNameA = 0x0D;
inline constexpr std::uint8_t RTQName = 0x0F;
inline constexpr std::uint8_t RTQNameA = 0x10;
inline constexpr std::uint8_t RTQNameL = 0x11;
inline constexpr std::uint8_t RTQNameLA = 0x12;
inline constexpr std::uint8_t Multiname = 0x09;
inline constexpr std::uint8_t MultinameA = 0x0E;
inline constexpr std::uint8_t MultinameL = 0x1B;
inline constexpr std::uint8_t MultinameLA = 0x1C;
inline constexpr std::uint8_t TypeName = 0x1D;
}  // namespace MultinameKind

struct TypeNameInfo {
    std::uint32_t base = 0;                 // multiname index of the generic type
    std::vector<std::uint32_t> params;      // multiname indices
};

// One multiname. Which payload fields are meaningful depends on `kind`:
// QName(A): ns, name; Multiname(A): name, nsSet; RTQName(A): name;
// MultinameL(A): nsSet; TypeName: typeName; every other kind: nothing.
struct MultinameInfo {
    std::uint8_t kind = 0;
    std::uint32_t ns = 0;     // namespace index
    std::uint32_t name = 0;   // string index
    std::uint32_t nsSet = 0;  // namespace-set index
    std::unique_ptr<TypeNameInfo> typeName;  // TypeName only: few entries have one
};

// Constant kinds of optional parameter defaults and slot values.
namespace ConstantKind {
inline constexpr std::uint8_t Int = 0x03;
inline constexpr std::uint8_t UInt = 0x04;
inline constexpr std::uint8_t Double = 0x06;
inline constexpr std::uint8_t Utf8 = 0x01;
inline constexpr std::uint8_t True = 0x0B;
inline constexpr std::uint8_t False = 0x0A;
inline constexpr std::uint8_t Null = 0x0C;
inline constexpr std::uint8_t Undefined = 0x00;
}  // namespace ConstantKind

}  // namespace tolvask
