#include "emitter/class_text_budget.h"

namespace tolvask {

ClassTextBudget::ClassTextBudget(const LineList& lines, std::size_t bound) : bound_(bound) {
    countNewLines(lines);
    // Over the bound already: an earlier printer of this class has put the note.
    exhausted_ = bytes_ > bound_;
}

void ClassTextBudget::countNewLines(const LineList& lines) {
    // The engine may have taken back lines it appended; what is gone is not
    // subtracted, which only makes the bound a little stricter.
    if (countedLines_ > lines.size()) {
        countedLines_ = lines.size();
    }
    for (; countedLines_ < lines.size(); ++countedLines_) {
        bytes_ += writtenSize(lines.lines()[countedLines_]);
    }
}

bool ClassTextBudget::allowsMore(LineList& lines, int indent) {
    if (exhausted_) {
        return false;
    }
    countNewLines(lines);
    if (bytes_ <= bound_) {
        return true;
    }
    exhausted_ = true;
    lines.appendLine(indent, kMembersLeftOutNote);
    return false;
}

}  // namespace tolvask
