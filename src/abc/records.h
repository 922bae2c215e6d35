// The records of an ABC block after the constant pool, as the AVM2 format lays them out.
#pragma once

#include <cstdint>
#include <span>

#include "abc/traits.h"

namespace tolvask {

namespace MethodFlag {
inline constexpr std::uint8_t NeedArguments = 0x01;
inline constexpr std::uint8_t NeedActivation = 0x02;
inline constexpr std::uint8_t NeedRest = 0x04;
inline constexpr std::uint8_t HasOptional = 0x08;
inline constexpr std::uint8_t SetDxns = 0x40;
inline constexpr std::uint8_t HasParamNames = 0x80;
}  // namespace MethodFlag

struct OptionDetail {
    std::uint32_t val = 0;
    std::uint8_t kind = 0;
};

struct MethodInfo {
    std::uint32_t return_type = 0;          // multiname index, 0 for any type
    std::uint32_t name = 0;                 // string index
    std::uint8_t flags = 0;
    // The lists are in the file's arena.
    std::span<const std::uint32_t> param_type;   // multiname indices; its size is the parameter count
    std::span<const std::uint32_t> param_names;  // string indices; empty unless HasParamNames
    std::span<const OptionDetail> options;       // defaults of the last parameters
};

struct MetadataItem {
    std::uint32_t key = 0;
    std::uint32_t value = 0;
};

struct MetadataInfo {
    std::uint32_t name = 0;
    std::span<const MetadataItem> items;
};

namespace InstanceFlag {
inline constexpr std::uint8_t ClassSealed = 0x01;
inline constexpr std::uint8_t ClassFinal = 0x02;
inline constexpr std::uint8_t ClassInterface = 0x04;
inline constexpr std::uint8_t ClassProtectedNs = 0x08;
}  // namespace InstanceFlag

struct InstanceInfo {
    std::uint32_t name = 0;
    std::uint32_t super_name = 0;
    std::uint8_t flags = 0;
    std::uint32_t protectedNs = 0;
    std::span<const std::uint32_t> interface;
    std::uint32_t iinit = 0;
    TraitList trait;
};

struct ClassInfo {
    std::uint32_t cinit = 0;
    TraitList traits;
};

struct ScriptInfo {
    std::uint32_t init = 0;
    TraitList traits;
};

struct ExceptionInfo {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint32_t target = 0;
    std::uint32_t exc_type = 0;  // multiname index, 0 for any type or a finally
    std::uint32_t var_name = 0;  // multiname index
};

struct MethodBodyInfo {
    std::uint32_t method = 0;
    std::uint32_t max_stack = 0;
    std::uint32_t local_count = 0;
    std::uint32_t init_scope_depth = 0;
    std::uint32_t max_scope_depth = 0;
    std::uint32_t code_length = 0;  // as stored in the file
    // The bytes of the body that arrived: `code_length` of them in a sound
    // file, fewer when the stream ended inside the body. They live in the
    // file's arena, as the handlers are.
    std::span<const std::uint8_t> code;
    std::span<const ExceptionInfo> exception;
    TraitList traits;  // the activation object's slots
};

}  // namespace tolvask
