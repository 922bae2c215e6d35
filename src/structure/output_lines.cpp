/*
 * Keeps printed lines as text, indent and kind, lets them be changed after they were added, and
 * joins them into the final text. appendLine sets the kind that lineBeforeLastIs tests. insertLine
 * and joinElseIf shift the lines after the place they change, so positions past it no longer fit.
 * writtenSize must agree with what writeLines puts out for a line.
 */
#include "structure/output_lines.h"

namespace tolvask {

void LineList::appendLine(int indent, std::string text) {
    LineKind kind = LineKind::Plain;
    if (text.compare(0, 2, "if") == 0) {
        kind = LineKind::IfHeader;
    } else if (text.compare(0, 5, "while") == 0) {
        kind = LineKind::WhileHeader;
    }
    lines_.push_back({kind, indent < 0 ? 0 : indent, std::move(text)});
}

void LineList::insertLine(std::size_t position, int indent, std::string text) {
    if (position > lines_.size()) {
        position = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position),
                  OutputLine{LineKind::Plain, indent < 0 ? 0 : indent, std::move(text)});
    ++insertions_;
}

bool LineList::joinElseIf(std::size_t elseLine) {
    if (elseLine + 2 >= lines_.size()) {
        return false;
    }
    const int indent = lines_[elseLine].indent;
    const OutputLine& header = lines_[elseLine + 2];
    if (lines_[elseLine].text != "else" || lines_[elseLine + 1].text != "{" || lines_[elseLine + 1].indent != indent ||
        header.text.compare(0, 3, "if(") != 0 || header.indent != indent + 1) {
        return false;
    }
    // At the if's own level only its braces and its else parts.
    for (std::size_t i = elseLine + 3; i < lines_.size(); ++i) {
        const OutputLine& line = lines_[i];
        // A line back at the level of the else, such as its closing brace, refuses the join, so
        // the call has to come before that brace is added.
        if (line.indent < indent + 1) {
            return false;
        }
        if (line.indent == indent + 1 && line.text != "{" && line.text != "}" && line.text != "else" &&
            line.text.compare(0, 8, "else if(") != 0) {
            return false;
        }
    }
    // header refers into lines_, so its text is read before the erase moves the elements.
    lines_[elseLine].text = "else " + header.text;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(elseLine) + 1,
                 lines_.begin() + static_cast<std::ptrdiff_t>(elseLine) + 3);
    // With the else at indent 2, the if's braces move from 3 to 2 and its statements from 4 to 3.
    for (std::size_t i = elseLine + 1; i < lines_.size(); ++i) {
        --lines_[i].indent;
    }
    return true;
}

bool LineList::lineBeforeLastIs(LineKind kind, const OutputLine** line) const {
    if (lines_.size() < 2) {
        return false;
    }
    const OutputLine& candidate = lines_[lines_.size() - 2];
    // The pointer is set even when the kind differs, but not when there are fewer than two lines;
    // it holds only until the list changes.
    if (line) {
        *line = &candidate;
    }
    return candidate.kind == kind;
}

void LineList::removeLastLine() {
    if (!lines_.empty()) {
        lines_.pop_back();
    }
}

void LineList::truncate(std::size_t size) {
    // The test keeps resize from adding empty lines to a shorter list.
    if (size < lines_.size()) {
        lines_.resize(size);
    }
}

void LineList::setText(std::size_t position, std::string text) {
    if (position < lines_.size()) {
        // The kind stays as appendLine or insertLine set it, whatever the new text is.
        lines_[position].text = std::move(text);
    }
}

std::size_t writtenSize(int indent, std::size_t textSize) {
    // An empty line is written without tabs. Indent 3 with 5 bytes of text gives 3 + 5 + 2 = 10,
    // the 2 being the line end.
    std::size_t tabs = textSize == 0 || indent < 0 ? 0 : static_cast<std::size_t>(indent);
    return tabs + textSize + 2;
}

std::size_t writtenSize(const OutputLine& line) { return writtenSize(line.indent, line.text.size()); }

std::string writeLines(const LineList& lines) {
    std::string out;
    for (const OutputLine& line : lines.lines()) {
        if (!line.text.empty()) {
            out.append(static_cast<std::size_t>(line.indent), '\t');
            out += line.text;
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace tolvask
