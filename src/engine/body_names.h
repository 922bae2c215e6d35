// What a look over a body before decoding tells about the names its
// variables may take: the names its debug information gives registers, and
// the names it looks up through its scopes, which no variable may hide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tolvask {

class AbcFile;
struct MethodBodyInfo;

struct BodyNames {
    // Register -> string index of the first name a `debug` instruction gives it.
    std::unordered_map<std::uint32_t, std::uint32_t> debugNames;
    // Names found through the scopes (findpropstrict, findproperty, getlex):
    // a parameter or local of that name would turn them into the variable.
    std::unordered_set<std::string> lookedUp;
    // The names of the activation's slots: no local of a register takes one.
    std::unordered_set<std::string> slots;
    // Names given to the body's registers so far.
    std::unordered_set<std::string> taken;
    // The parameters' names, in order (no more than registers can hold).
    std::vector<std::string> parameters;
    // The rest parameter's name: its debug name or "restArguments".
    std::string rest = "restArguments";
    // Parameter register -> the name of the activation slot the body copies it
    // into before anything else reads it: the parameter's own name in the source.
    std::unordered_map<std::uint32_t, std::string> slotCopies;
    // Register -> the name its next declared local takes, from the debug information.
    std::unordered_map<std::uint32_t, std::string> locals;

    // True when `name` can name one more variable of this body: an
    // identifier, no reserved word, no name the body looks up, not taken.
    bool usable(std::string_view name) const;
    // The same, for a local of a register: not a slot's name either.
    bool usableForLocal(std::string_view name) const { return usable(name) && !slots.contains(std::string(name)); }
};

// The names of a method's parameters and locals. A parameter takes its stored
// name, else its debug name, else "param%d" with its position from 1; a
// local takes its debug name, else none here ("_loc_%d" when declared). Either
// is only taken when usable. The body, if any, is read once up to the first
// instruction that cannot be decoded.
BodyNames variableNames(AbcFile& abc, std::uint32_t methodIndex);

// The name of parameter `index` (from 0) as `variableNames` gives it.
std::string parameterNameOf(AbcFile& abc, const BodyNames& names, std::uint32_t methodIndex, std::size_t index);

}  // namespace tolvask
