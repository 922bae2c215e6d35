/*
 * Adds a script with one function and two classes, all sharing a single empty method.
 */
#include "support/script_fixtures.h"

namespace tolvask::testing {

void addScriptWithFileCode(AbcWriter& abc) {
    std::uint32_t method = abc.addMethod({});
    abc.addBody(bodyFor(method, {0xD0, 0x30, 0x47}));  // getlocal0, pushscope, returnvoid
    std::uint32_t test = abc.qualifiedName("", "Test");
    // Namespace kind 0x05 is private, which keeps Helper apart from public names.
    std::uint32_t helper = abc.addQName(abc.addNamespace(0x05, "Test.as$1"), "Helper");
    std::uint32_t testClass = abc.addClass({test, 0, 1, 0, {}, method, {}}, {method, {}});
    std::uint32_t helperClass = abc.addClass({helper, 0, 1, 0, {}, method, {}}, {method, {}});
    // The same method is also the script's initializer; the classes take slots 1 and 2.
    abc.addScript(method, {methodTrait(abc.qualifiedName("util", "twice"), method), classTrait(test, testClass, 1),
                           classTrait(helper, helperClass, 2)});
}

}  // namespace tolvask::testing
