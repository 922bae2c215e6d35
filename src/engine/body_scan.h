// Facts about a body that the pass needs before it reaches the code they
// belong to, found by one reading of the code before the pass.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tolvask {

class BodyState;

struct BodyScan {
    // asc.jar takes every exit of a try with a finally (a return, break or
    // continue) through the finally's code: it pushes a return address,
    // jumps there, and the switch after that code comes back to a landing
    // ("label; pop; label") right behind the jump, where the exit itself is.
    // Jump offset -> the offset after the landing.
    std::unordered_map<std::uint32_t, std::uint32_t> finallyExits;
    // A returned value is kept in a register across the finally's code: the
    // store before such a jump, when the landing returns that register.
    // Store offset -> the offset after the returnvalue.
    std::unordered_map<std::uint32_t, std::uint32_t> returnsThroughFinally;
    // By exception index: a handler that does nothing but rethrow into a
    // finally of the same try (asc.jar's try/finally without a catch). Its
    // try prints nothing, and the handler is never decoded.
    std::vector<bool> rethrowOnly;
};

// Fills `state.scan`.
void scanBody(BodyState& state);

}  // namespace tolvask
