// A bound on the text of one printed class.
//
// Every header and body is bounded on its own, but a hostile file can list the
// same method or a long default value under millions of traits, and the class
// would grow without end. The printers ask the budget before each member and
// stop adding members once the class's lines hold more than the bound.
#pragma once

#include <cstddef>

#include "structure/class_work.h"
#include "structure/output_lines.h"

namespace tolvask {

// The comment line put where the members stop.
inline constexpr const char* kMembersLeftOutNote = "// members left out: the class text is too long";

class ClassTextBudget {
public:
    // Counts the text the lines hold already.
    explicit ClassTextBudget(const LineList& lines, std::size_t bound = kMaxClassTextBytes);

    // Counts the lines added since the last call. True while the class text
    // is within the bound; the first time it is not, appends the note at
    // `indent`.
    bool allowsMore(LineList& lines, int indent);

private:
    void countNewLines(const LineList& lines);

    std::size_t bound_;
    std::size_t countedLines_ = 0;
    std::size_t bytes_ = 0;
    bool exhausted_ = false;
};

}  // namespace tolvask
