// Bytecode with named places, for bodies full of branches: a branch, jump or
// lookupswitch names where it goes, and the displacements are worked out
// once every place is known. Counting bytes by hand is how branch fixtures
// go wrong without anyone noticing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_harness.h"

namespace tolvask::testing {

class FlowCode {
public:
    // Appends instructions that need no place.
    FlowCode& put(const Code& code) {
        bytes_.insert(bytes_.end(), code.bytes().begin(), code.bytes().end());
        return *this;
    }
    // Names the offset of the next instruction.
    FlowCode& at(const std::string& place) {
        if (!places_.emplace(place, size()).second) {
            throw std::logic_error("place named twice: " + place);
        }
        return *this;
    }
    // Any conditional branch (0x0C to 0x0F, 0x11 to 0x1A) or the jump (0x10):
    // the displacement counts from the end of the 4-byte instruction.
    FlowCode& branch(std::uint8_t opcode, const std::string& target) {
        std::uint32_t offset = size();
        bytes_.push_back(opcode);
        displacement(offset + 4, target);
        return *this;
    }
    FlowCode& jump(const std::string& target) { return branch(0x10, target); }
    FlowCode& iftrue(const std::string& target) { return branch(0x11, target); }
    FlowCode& iffalse(const std::string& target) { return branch(0x12, target); }
    // Displacements of a lookupswitch count from its own offset.
    FlowCode& lookupswitch(const std::string& defaultTarget, const std::vector<std::string>& caseTargets) {
        if (caseTargets.empty()) {
            throw std::logic_error("a lookupswitch has at least one case");
        }
        std::uint32_t offset = size();
        bytes_.push_back(0x1B);
        displacement(offset, defaultTarget);
        put(Code().u30(static_cast<std::uint32_t>(caseTargets.size() - 1)));
        for (const std::string& target : caseTargets) {
            displacement(offset, target);
        }
        return *this;
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint32_t offsetOf(const std::string& place) const {
        auto found = places_.find(place);
        if (found == places_.end()) {
            throw std::logic_error("no place named " + place);
        }
        return found->second;
    }

    // The finished bytes, every displacement filled in.
    Code code() const {
        Bytes bytes = bytes_;
        for (const Fixup& fixup : fixups_) {
            auto value = static_cast<std::uint32_t>(static_cast<std::int64_t>(offsetOf(fixup.target)) - fixup.base);
            bytes[fixup.at] = static_cast<std::uint8_t>(value & 0xFF);
            bytes[fixup.at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
            bytes[fixup.at + 2] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
        }
        Code code;
        for (std::uint8_t byte : bytes) {
            code.u8(byte);
        }
        return code;
    }

private:
    struct Fixup {
        std::size_t at;      // first of the three displacement bytes
        std::uint32_t base;  // the offset the displacement counts from
        std::string target;
    };

    void displacement(std::uint32_t base, const std::string& target) {
        fixups_.push_back({bytes_.size(), base, target});
        bytes_.insert(bytes_.end(), 3, 0);
    }

    Bytes bytes_;
    std::map<std::string, std::uint32_t> places_;
    std::vector<Fixup> fixups_;
};

// Lines whose text, after the indent, is exactly "{" count one up, "}" one
// down; the running count must never drop below zero and must end at zero.
inline bool bracesBalance(const std::vector<std::string>& lines) {
    long depth = 0;
    for (const std::string& line : lines) {
        std::size_t start = std::min(line.find_first_not_of('\t'), line.size());
        std::string text = line.substr(start);
        if (text == "{") {
            ++depth;
        } else if (text == "}") {
            if (--depth < 0) {
                return false;
            }
        }
    }
    return depth == 0;
}

// The lines one under the other, for a failure message.
inline std::string listing(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "\n" + line;
    }
    return out;
}

// Whether the lines are a body printed as a state machine that holds each
// of `statements` as a line of its own.
inline bool printsStateMachineWith(const std::vector<std::string>& lines, const std::vector<std::string>& statements) {
    if (lines.empty() || lines.front().find(": printed as a state machine") == std::string::npos) {
        return false;
    }
    for (const std::string& statement : statements) {
        if (std::none_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find_first_not_of('\t') != std::string::npos &&
                       line.substr(line.find_first_not_of('\t')) == statement;
            })) {
            return false;
        }
    }
    return bracesBalance(lines);
}

// The lines as the indent rule would give them `levels` deeper.
inline std::vector<std::string> indented(const std::vector<std::string>& lines, int levels) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(std::string(static_cast<std::size_t>(levels), '\t') + line);
    }
    return out;
}

// The lines of several lists, one after the other.
inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A for-each loop as an ActionScript compiler lays it out:
//   pushbyte 0; setlocal index; getlocal collection; coerce_a; setlocal object;
//   jump TEST; BODY: label; [load]; getlocal object; getlocal index;
//   nextvalue (or nextname); store; ...; TEST: hasnext2 object, index;
//   iftrue BODY; DONE: kill object; kill index
// Its places are tag + ".body", tag + ".test" and tag + ".done".
struct ForEachLoop {
    std::uint32_t collection = 1;
    std::uint32_t object = 6;
    std::uint32_t index = 7;
    bool names = false;  // nextname in place of nextvalue
    Code load;           // pushed before the object and index, such as the activation a slot store needs
    Code store = Code().setlocal(5);
    std::string tag = "loop";
};

inline FlowCode& forEach(FlowCode& f, const ForEachLoop& loop, const std::function<void(FlowCode&)>& body = {}) {
    f.put(Code().pushbyte(0).setlocal(loop.index).getlocal(loop.collection).coerce_a().setlocal(loop.object));
    f.jump(loop.tag + ".test").at(loop.tag + ".body").put(Code().label()).put(loop.load);
    f.put(Code().getlocal(loop.object).getlocal(loop.index));
    f.put(loop.names ? Code().nextname() : Code().nextvalue()).put(loop.store);
    if (body) {
        body(f);
    }
    f.at(loop.tag + ".test").put(Code().hasnext2(loop.object, loop.index)).iftrue(loop.tag + ".body");
    f.at(loop.tag + ".done").put(Code().kill(loop.object).kill(loop.index));
    return f;
}

// A method of three untyped parameters (param1 to param3) and a few ways to
// print something recognisable.
class FlowFixture : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    MethodShape threeParameters = parameters(3);

    // trace(value);
    Code traceByte(std::int8_t value) { return Code().findpropstrict(trace).pushbyte(value).callpropvoid(trace, 1); }
    // trace(the register's variable);
    Code traceLocal(std::uint32_t reg) { return Code().findpropstrict(trace).getlocal(reg).callpropvoid(trace, 1); }

    Lines run(const FlowCode& code, const RunOptions& options = {}) {
        return h.run(code.code(), threeParameters, options);
    }

    // A shape of code and the lines it prints at statement indent 0.
    struct Shape {
        const char* what;
        std::function<void(FlowCode&)> build;
        Lines expected;
    };

    // Every shape at the top of a body and two levels in: indents follow
    // the statement indent of the code around them.
    void check(const std::vector<Shape>& shapes) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.what);
            FlowCode f;
            shape.build(f);
            Lines lines = run(f);
            EXPECT_EQ(lines, shape.expected) << listing(lines);
            EXPECT_EQ(run(f, RunOptions{.baseIndent = 2}), indented(shape.expected, 2));
        }
    }
    Lines run(const FlowCode& code, const MethodShape& shape, const RunOptions& options = {}) {
        return h.run(code.code(), shape, options);
    }
};

}  // namespace tolvask::testing
