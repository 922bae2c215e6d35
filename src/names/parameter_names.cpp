#include "names/parameter_names.h"

#include "abc/abc_file.h"
#include "names/obfuscated_names.h"

namespace tolvask {

std::string parameterName(AbcFile& abc, const MethodInfo& method, std::size_t index) {
    if (index < method.param_names.size()) {
        std::uint32_t stringIndex = method.param_names[index];
        if (stringIndex != 0 && abc.stringAt(stringIndex)) {
            std::string name = nameString(abc, stringIndex);
            sanitizeLocalName(abc, name, stringIndex, stringIndex);
            if (!name.empty()) {
                return name;
            }
        }
    }
    return "param" + std::to_string(index + 1);
}

}  // namespace tolvask
