#include "engine/condition_chains.h"

#include <algorithm>
#include <optional>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// A copied operand passes through at most this many branches before one
// reads it for good; longer runs are no condition any compiler writes.
constexpr int kMaxLandingSteps = 64;
// Instructions looked at backwards from a chain's last branch, and parts a
// chain may have: joining costs the cube of the parts.
constexpr int kMaxChainWalk = 2048;
constexpr std::size_t kMaxChainParts = 64;

struct Scanned {
    std::uint32_t offset = 0;
    std::uint32_t end = 0;  // offset of the next instruction
    std::uint8_t opcode = 0;
    std::int64_t target = -1;  // branches and jumps
};

struct Landing {
    std::int64_t target;
    std::uint32_t source;
};

class Scan {
public:
    explicit Scan(const BodyState& state) : code_(state.body.code) {
        indexAt_.assign(code_.size() + 1, -1);
        Instruction instruction;
        for (std::uint32_t offset = 0; offset < code_.size(); offset += instruction.length) {
            const OpcodeRow* row = opcodeRow(code_[offset]);
            if (!row || !decodeInstruction(code_.data(), code_.size(), offset, *row, instruction)) {
                break;
            }
            Scanned scanned{offset, offset + instruction.length, instruction.opcode, -1};
            if (isConditionalBranch(instruction.opcode) || instruction.opcode == 0x10) {
                scanned.target = std::int64_t{scanned.end} + instruction.offsetOperand;
                landings_.push_back({scanned.target, offset});
            } else if (instruction.opcode == kLookupSwitch) {
                landings_.push_back({std::int64_t{offset} + instruction.offsetOperand, offset});
                for (std::int32_t caseOffset : instruction.caseOffsets) {
                    landings_.push_back({std::int64_t{offset} + caseOffset, offset});
                }
            }
            indexAt_[offset] = static_cast<std::int32_t>(list_.size());
            list_.push_back(scanned);
        }
        std::sort(landings_.begin(), landings_.end(),
                  [](const Landing& a, const Landing& b) { return a.target < b.target; });
    }

    const std::vector<Scanned>& list() const { return list_; }
    std::int32_t indexOf(std::uint32_t offset) const { return offset < indexAt_.size() ? indexAt_[offset] : -1; }

    // "dup; [convert_b]; iftrue/iffalse; pop" around the branch at index k.
    bool copiedAt(std::size_t k) const {
        if (k < 1 || k + 1 >= list_.size() || list_[k + 1].opcode != kPop ||
            (list_[k].opcode != kIfTrue && list_[k].opcode != kIfFalse)) {
            return false;
        }
        if (list_[k - 1].opcode == kDup) {
            return true;
        }
        return k >= 2 && list_[k - 1].opcode == kConvertB && list_[k - 2].opcode == kDup;
    }

    // Where a copied operand of value `value`, left on the stack at
    // `offset`, leads once a branch reads it for good; none when something
    // else reads it. Only forward: a loop is no part of a condition.
    std::optional<std::uint32_t> landing(std::int64_t offset, bool value) const {
        for (int step = 0; step < kMaxLandingSteps; ++step) {
            const Scanned* at = instructionAt(offset);
            if (!at) {
                return std::nullopt;
            }
            const std::uint8_t opcode = at->opcode;
            if (opcode == kConvertB || opcode == kCoerceB || opcode == kCoerceA || opcode == kNop ||
                isDebugOpcode(opcode)) {
                offset = at->end;
                continue;
            }
            if (opcode == kNot) {
                value = !value;
                offset = at->end;
                continue;
            }
            std::size_t k = static_cast<std::size_t>(indexAt_[at->offset]);
            if (opcode == kDup) {
                std::size_t branch = k + 1 < list_.size() && list_[k + 1].opcode == kConvertB ? k + 2 : k + 1;
                if (branch >= list_.size() || !copiedAt(branch)) {
                    return std::nullopt;
                }
                const Scanned& test = list_[branch];
                if ((test.opcode == kIfTrue) != value) {
                    return list_[branch + 1].end;  // past the pop: the next part
                }
                if (test.target <= test.offset) {
                    return std::nullopt;
                }
                offset = test.target;
                continue;
            }
            if (opcode == kIfTrue || opcode == kIfFalse) {
                if ((opcode == kIfTrue) != value) {
                    return at->end;
                }
                return at->target < 0 ? std::nullopt
                                      : std::optional<std::uint32_t>(static_cast<std::uint32_t>(at->target));
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Every branch, jump and switch case that lands in [from, to].
    std::pair<const Landing*, const Landing*> landingsIn(std::uint32_t from, std::uint32_t to) const {
        auto first = std::lower_bound(landings_.begin(), landings_.end(), std::int64_t{from},
                                      [](const Landing& l, std::int64_t t) { return l.target < t; });
        auto last = std::upper_bound(landings_.begin(), landings_.end(), std::int64_t{to},
                                     [](std::int64_t t, const Landing& l) { return t < l.target; });
        return {landings_.data() + (first - landings_.begin()), landings_.data() + (last - landings_.begin())};
    }

private:
    const Scanned* instructionAt(std::int64_t offset) const {
        if (offset < 0 || offset >= static_cast<std::int64_t>(code_.size()) || indexAt_[offset] < 0) {
            return nullptr;
        }
        return &list_[static_cast<std::size_t>(indexAt_[offset])];
    }

    std::span<const std::uint8_t> code_;
    std::vector<Scanned> list_;
    std::vector<std::int32_t> indexAt_;
    std::vector<Landing> landings_;
};

struct FoundPart {
    std::size_t index;  // of the branch in the scanned list
    std::uint32_t target;
    std::uint32_t resumeAt;
    bool copied;
};

// The parts of the chain whose last branch is at `last`, first part first;
// fewer than two when there is no chain.
std::vector<FoundPart> walkBack(const Scan& scan, std::size_t last) {
    const std::vector<Scanned>& list = scan.list();
    const Scanned& end = list[last];
    std::vector<FoundPart> parts{{last, static_cast<std::uint32_t>(end.target), end.end, false}};
    std::vector<std::uint32_t> allowed{static_cast<std::uint32_t>(end.target), end.end};
    std::uint32_t partStart = end.offset;  // the code of the earliest part found begins before this
    int steps = 0;
    for (std::size_t j = last; j-- > 0 && ++steps < kMaxChainWalk && parts.size() < kMaxChainParts;) {
        const Scanned& at = list[j];
        if (at.opcode == kPop && j >= 1 && scan.copiedAt(j - 1)) {
            continue;
        }
        if (isConditionalBranch(at.opcode)) {
            const bool copied = scan.copiedAt(j);
            std::optional<std::uint32_t> target;
            if (copied && at.target > at.offset) {
                target = scan.landing(at.target, at.opcode == kIfTrue);
            } else if (!copied && at.target >= 0) {
                target = static_cast<std::uint32_t>(at.target);
            }
            const std::uint32_t resumeAt = copied ? list[j + 1].end : at.end;
            if (target && *target != resumeAt && std::find(allowed.begin(), allowed.end(), *target) != allowed.end()) {
                parts.push_back({j, *target, resumeAt, copied});
                allowed.push_back(resumeAt);
                partStart = at.offset;
                continue;
            }
            // A && or || inside the value of one part: it lands in that part.
            if (at.target > at.offset && at.target < partStart) {
                continue;
            }
            break;
        }
        if (endsStatement(at.opcode)) {
            break;
        }
    }
    std::reverse(parts.begin(), parts.end());
    return parts;
}

// Nothing but the chain's own branches, and the && and || inside one part,
// may land between its first branch and its last; no try range may begin or
// end there.
bool closedChain(const BodyState& state, const Scan& scan, const std::vector<FoundPart>& parts) {
    const std::vector<Scanned>& list = scan.list();
    const std::uint32_t from = list[parts.front().index].offset + 1;
    const std::uint32_t to = list[parts.back().index].offset;
    auto [first, last] = scan.landingsIn(from, to);
    for (const Landing* landing = first; landing != last; ++landing) {
        bool fromPart = false;
        for (std::size_t p = 0; p < parts.size() && !fromPart; ++p) {
            fromPart = list[parts[p].index].offset == landing->source;
            // Inside the value of part p: after the part before it, before its branch.
            std::uint32_t begins = p == 0 ? 0 : parts[p - 1].resumeAt;
            std::uint32_t branch = list[parts[p].index].offset;
            fromPart = fromPart || (landing->source >= begins && landing->source < branch &&
                                    landing->target > landing->source && landing->target < branch);
        }
        if (!fromPart) {
            return false;
        }
    }
    for (const ExceptionInfo& entry : state.body.exception) {
        for (std::uint32_t edge : {entry.from, entry.to, entry.target}) {
            if (edge >= from && edge <= to) {
                return false;
            }
        }
    }
    std::vector<ConditionPart> plan;
    for (const FoundPart& part : parts) {
        plan.push_back({{}, {}, part.target, part.resumeAt, 0, 0});
    }
    return joinConditionParts(plan) && plan.front().target == parts.back().target;
}

// Whether a text binds tighter than && and ||: no ?:, assignment, && or ||
// outside parentheses and string literals.
bool bindsTighterThanLogic(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (depth == 0) {
            if (c == '?' || (c == '|' && i + 1 < text.size() && text[i + 1] == '|') ||
                (c == '&' && i + 1 < text.size() && text[i + 1] == '&')) {
                return false;
            }
            const bool comparison = (i > 0 && std::string_view("=!<>").find(text[i - 1]) != std::string_view::npos) ||
                                    (i + 1 < text.size() && text[i + 1] == '=');
            if (c == '=' && !comparison) {
                return false;
            }
        }
    }
    return true;
}

std::string operand(const std::string& text, char join, char within) {
    if (join == within || (join == '&' && within == '|')) {
        return text;
    }
    if (join == 0 && bindsTighterThanLogic(text)) {
        return text;
    }
    return "(" + text + ")";
}

std::string joined(const std::string& left, char leftJoin, const std::string& right, char rightJoin, char op) {
    std::string text = operand(left, leftJoin, op) + (op == '&' ? " && " : " || ") + operand(right, rightJoin, op);
    boundText(text);
    return text;
}

}  // namespace

bool joinConditionParts(std::vector<ConditionPart>& parts) {
    while (parts.size() > 1) {
        bool merged = false;
        for (std::size_t i = 0; i + 1 < parts.size() && !merged; ++i) {
            ConditionPart& a = parts[i];
            ConditionPart& b = parts[i + 1];
            // Where b begins must be no other part's destination: joined, it is gone.
            bool landedOn = false;
            for (std::size_t j = 0; j < parts.size(); ++j) {
                landedOn = landedOn || (j != i && parts[j].target == a.resumeAt);
            }
            if (landedOn) {
                continue;
            }
            ConditionPart both{{}, {}, b.target, b.resumeAt, 0, 0};
            if (a.target == b.target) {
                both.goesOn = joined(a.goesOn, a.goesOnJoin, b.goesOn, b.goesOnJoin, '&');
                both.jumps = joined(a.jumps, a.jumpsJoin, b.jumps, b.jumpsJoin, '|');
                both.goesOnJoin = '&';
                both.jumpsJoin = '|';
            } else if (a.target == b.resumeAt) {
                both.goesOn = joined(a.jumps, a.jumpsJoin, b.goesOn, b.goesOnJoin, '|');
                both.jumps = joined(a.goesOn, a.goesOnJoin, b.jumps, b.jumpsJoin, '&');
                both.goesOnJoin = '|';
                both.jumpsJoin = '&';
            } else {
                continue;
            }
            parts[i] = std::move(both);
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            merged = true;
        }
        if (!merged) {
            return false;
        }
    }
    return !parts.empty();
}

void findConditionChains(BodyState& state) {
    state.chainBranches.clear();
    state.conditionParts.clear();
    const Scan scan(state);
    const std::vector<Scanned>& list = scan.list();
    // From the last branch back: a chain's own branches are not the last of another.
    std::vector<bool> claimed(list.size(), false);
    // The branch that ends a filter's condition is never decoded: the filter
    // reads the condition's value there, as a value.
    for (const auto& [checkfilter, loop] : state.filterLoops) {
        if (loop.conditionEnd < state.body.code.size() && scan.indexOf(loop.conditionEnd) >= 0) {
            claimed[static_cast<std::size_t>(scan.indexOf(loop.conditionEnd))] = true;
        }
    }
    for (std::size_t k = list.size(); k-- > 0;) {
        const Scanned& at = list[k];
        if (claimed[k] || !isConditionalBranch(at.opcode) || at.target < 0 || scan.copiedAt(k)) {
            continue;
        }
        std::vector<FoundPart> parts = walkBack(scan, k);
        while (parts.size() >= 2 && !closedChain(state, scan, parts)) {
            parts.erase(parts.begin());  // a shorter chain may still be whole
        }
        if (parts.size() < 2) {
            continue;
        }
        const std::uint32_t first = list[parts.front().index].offset;
        for (const FoundPart& part : parts) {
            claimed[part.index] = true;
            state.chainBranches[list[part.index].offset] = {first, part.target, part.resumeAt, 0, part.copied};
        }
        state.chainBranches[at.offset].parts = static_cast<std::uint32_t>(parts.size());
    }
}

}  // namespace tolvask
