#include "engine/body_check.h"

#include <algorithm>
#include <string_view>

#include "structure/output_lines.h"

namespace tolvask {
namespace {

// The throw at the end of a finally's code, of the value its catch-all
// handler kept in a register: "finally" in the source says it.
bool rethrowsKeptValue(const FlowGraph& graph, std::uint32_t index) {
    if (graph.code[index].opcode != kThrow) {
        return false;
    }
    while (index > 0) {
        const std::uint8_t opcode = graph.code[--index].opcode;
        if (opcode == kKill || isDebugOpcode(opcode)) {
            continue;
        }
        return isGetLocal(opcode);
    }
    return false;
}

// Lines the pass prints where a jump or a condition found no structure.
constexpr std::string_view kFlowMarkers[] = {
    "past the end of its loop",
    "a part of this condition read apart",
};

enum class Enclosing { Loop, Switch, Function, Other };

// What a block opened by the header line `header` is.
Enclosing enclosingOf(const std::string& header) {
    auto starts = [&](const char* prefix) { return header.rfind(prefix, 0) == 0; };
    if (starts("while(") || starts("for(") || starts("for each(") || header == "do") {
        return Enclosing::Loop;
    }
    if (starts("switch(")) {
        return Enclosing::Switch;
    }
    if (starts("function ") || header.find(" function ") != std::string::npos ||
        header.find("= function(") != std::string::npos) {
        return Enclosing::Function;
    }
    return Enclosing::Other;
}

// The first "break;" or "continue;" with no loop (or, for a break, switch)
// around it in the function it stands in: the text would not compile, and
// says nothing of where the jump goes.
std::optional<std::size_t> strayExit(const LineList& lines, std::size_t firstLine) {
    std::vector<Enclosing> open;
    std::string header;
    for (std::size_t i = firstLine; i < lines.size(); ++i) {
        const std::string& text = lines.lines()[i].text;
        if (text == "{") {
            open.push_back(enclosingOf(header));
        } else if (text == "}" || text == "};") {
            if (!open.empty()) {
                open.pop_back();
            }
        } else if (text.rfind("break", 0) == 0 || text.rfind("continue", 0) == 0) {
            const bool isBreak = text[0] == 'b';
            bool inside = false;
            for (auto it = open.rbegin(); it != open.rend() && *it != Enclosing::Function; ++it) {
                inside = inside || *it == Enclosing::Loop || (isBreak && *it == Enclosing::Switch);
            }
            if (!inside) {
                return i;
            }
        }
        if (!text.empty() && text != "{" && text != "}") {
            header = text;
        }
    }
    return std::nullopt;
}

// The first block the text cannot pair: a "do" block whose closing brace no
// "while(...)" follows (the loop's test is lost), a "try" block with no
// catch or finally after it, an "else" after no if
// block, a "catch" or "finally" after a block that is no try or catch. The
// text would not compile.
std::optional<std::size_t> unpairedBlock(const LineList& lines, std::size_t firstLine) {
    std::vector<std::string_view> open;  // the header of each open brace
    std::string_view header;
    std::string_view closed;  // the header of the block the line before closed
    const auto& all = lines.lines();
    for (std::size_t i = firstLine; i < all.size(); ++i) {
        const std::string& text = all[i].text;
        const bool afterClose = i > firstLine && all[i - 1].text == "}";
        const bool afterIf = afterClose && (closed.starts_with("if(") || closed.starts_with("else if("));
        const bool afterTry = afterClose && (closed == "try" || closed.starts_with("catch("));
        if ((text == "else" || text.starts_with("else if(")) && !afterIf) {
            return i;
        }
        if ((text == "finally" || text.starts_with("catch(")) && afterClose && !afterTry) {
            return i;
        }
        if (text == "{") {
            open.push_back(header);
        } else if (text == "}" || text == "};") {  // "};" ends a function made as a value
            closed = open.empty() ? std::string_view() : open.back();
            if (!open.empty()) {
                open.pop_back();
            }
            if (closed == "do" && (i + 1 == all.size() || !all[i + 1].text.starts_with("while("))) {
                return i;
            }
            if (closed == "try" &&
                (i + 1 == all.size() || (!all[i + 1].text.starts_with("catch(") && all[i + 1].text != "finally"))) {
                return i;
            }
        }
        if (!text.empty()) {
            header = text;
        }
    }
    return std::nullopt;
}

// The first statement printed right after a break, continue, return or
// throw in the same block.
std::optional<std::size_t> statementAfterExit(const LineList& lines, std::size_t firstLine) {
    const auto& all = lines.lines();
    auto leaves = [](const std::string& text) {
        return text == "break;" || text == "continue;" || text.starts_with("break ") || text.starts_with("continue ") ||
               text == "return;" || text.starts_with("return ") || text.starts_with("throw ");
    };
    for (std::size_t i = firstLine; i + 1 < all.size(); ++i) {
        if (!leaves(all[i].text) || !all[i].text.ends_with(";")) {
            continue;
        }
        const OutputLine& next = all[i + 1];
        // A jump a compiler left after a return (Haxe) prints as a second
        // exit: dead, but no sign of a misread.
        if (next.indent == all[i].indent && next.text != "}" && !next.text.empty() && !next.text.starts_with("//") &&
            !next.text.starts_with("case ") && next.text != "default:" && !leaves(next.text)) {
            return i + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FlowFault> checkPrintedBody(const FlowGraph& graph, const PrintedBody& printed) {
    if (printed.unstructured >= 0) {
        return FlowFault{
            static_cast<std::uint32_t>(printed.unstructured),
            "no structure says where the instruction at offset " + std::to_string(printed.unstructured) + " goes"};
    }
    const LineList& lines = *printed.lines;
    const std::vector<bool>& decoded = *printed.decoded;
    if (strayExit(lines, printed.firstLine)) {
        return FlowFault{0, "a break or continue found no loop around it"};
    }
    if (unpairedBlock(lines, printed.firstLine)) {
        return FlowFault{0, "a block found no statement it belongs to"};
    }
    // Code the source wrote after a jump no way reaches; where every block
    // that does something is reached, a statement after a jump stands where
    // the pass misread the structure.
    const bool deadCode = std::any_of(graph.blocks.begin(), graph.blocks.end(), [&](const FlowBlock& block) {
        if (block.reachable) {
            return false;
        }
        for (std::uint32_t i = block.first; i <= block.last && i < graph.code.size(); ++i) {
            if (hasEffect(graph.code[i].opcode)) {
                return true;
            }
        }
        return false;
    });
    if (!deadCode && statementAfterExit(lines, printed.firstLine)) {
        return FlowFault{0, "code follows a jump out of its block"};
    }
    for (std::size_t i = printed.firstLine; i < lines.size(); ++i) {
        const std::string& text = lines.lines()[i].text;
        if (text.rfind("// TODO:", 0) != 0) {
            continue;
        }
        for (std::string_view marker : kFlowMarkers) {
            if (text.find(marker) != std::string::npos) {
                return FlowFault{0, "a jump found no structure"};
            }
        }
    }
    std::vector<std::uint32_t> dropped;
    for (std::uint32_t offset : printed.droppedHandlers) {
        if (std::int32_t block = graph.blockAt(offset); block >= 0) {
            dropped.push_back(static_cast<std::uint32_t>(block));
        }
    }
    for (std::uint32_t b = 0; b < graph.blocks.size(); ++b) {
        const FlowBlock& block = graph.blocks[b];
        if (!block.reachable || std::any_of(dropped.begin(), dropped.end(),
                                            [&](std::uint32_t handler) { return graph.dominates(handler, b); })) {
            continue;
        }
        for (std::uint32_t i = block.first; i <= block.last; ++i) {
            const Instruction& instruction = graph.code[i];
            if (!hasEffect(instruction.opcode) || (printed.hasFinally && rethrowsKeptValue(graph, i)) ||
                (instruction.offset < decoded.size() && decoded[instruction.offset])) {
                continue;
            }
            return FlowFault{instruction.offset,
                             "the code at offset " + std::to_string(instruction.offset) + " was not printed"};
        }
    }
    return std::nullopt;
}

std::optional<FlowFault> irreducibleLoop(const FlowGraph& graph) {
    if (graph.irreducibleAt.empty()) {
        return std::nullopt;
    }
    std::uint32_t offset = graph.irreducibleAt.front();
    return FlowFault{offset, "a loop with two entries at offset " + std::to_string(offset)};
}

}  // namespace tolvask
