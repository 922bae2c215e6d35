/*
 * Looks a parameter's name up in the method's list of string indices and makes it fit to stand as
 * a local name; where the list gives nothing, the position supplies the name.
 */
#include "names/parameter_names.h"

#include "abc/abc_file.h"
#include "names/obfuscated_names.h"

namespace tolvask {

std::string storedParameterName(AbcFile& abc, const MethodInfo& method, std::size_t index) {
    if (index < method.param_names.size()) {
        std::uint32_t stringIndex = method.param_names[index];
        // String index 0 stands for no name, so it ends in the empty result just as an index past
        // the list does.
        if (stringIndex != 0 && abc.stringAt(stringIndex)) {
            const std::string& stored = *abc.stringAt(stringIndex);
            if (isValidIdentifier(stored) && !isVariableKeyword(stored)) {
                return stored;  // "to" or "each" may name a variable, though no member
            }
            std::string name = nameString(abc, stringIndex);
            sanitizeLocalName(abc, name, stringIndex, stringIndex);
            return name;
        }
    }
    return {};
}

std::string parameterName(AbcFile& abc, const MethodInfo& method, std::size_t index) {
    std::string name = storedParameterName(abc, method, index);
    return name.empty() ? "param" + std::to_string(index + 1) : name;
}

}  // namespace tolvask
