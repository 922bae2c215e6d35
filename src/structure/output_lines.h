// The lines a class prints into: an indent and a text each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvask {

enum class LineKind : int {
    Plain = 0,
    IfHeader = 1,     // an appended line that begins "if"
    WhileHeader = 3,  // an appended line that begins "while"
};

struct OutputLine {
    LineKind kind = LineKind::Plain;
    int indent = 0;
    std::string text;  // without indentation and line ending; may be empty
};

class LineList {
public:
    // Appends a line, classified by how its text begins.
    void appendLine(int indent, std::string text);
    // Inserts a Plain line so that it becomes line `position` (0-based).
    void insertLine(std::size_t position, int indent, std::string text);
    void appendBrace(int indent, bool open) { appendLine(indent, open ? "{" : "}"); }
    // Whether the line before the last has `kind`; hands that line back through `line`.
    bool lineBeforeLastIs(LineKind kind, const OutputLine** line = nullptr) const;
    void removeLastLine();
    // Drops every line from `size` on.
    void truncate(std::size_t size);
    // Gives line `position` a new text; a position past the end changes nothing.
    void setText(std::size_t position, std::string text);
    // "else", "{" at `elseLine`, then nothing but one if statement with its
    // else parts (the closing brace of the else not printed yet): the if
    // joins the line of its else, "else if(...)", and its lines move one
    // level out. False, changing nothing, when the else holds anything more.
    bool joinElseIf(std::size_t elseLine);
    // How many lines insertLine has put in: an index taken before moves on by
    // those put in before it.
    std::size_t insertions() const { return insertions_; }

    const std::vector<OutputLine>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }

private:
    std::vector<OutputLine> lines_;
    std::size_t insertions_ = 0;
};

// The text of the lines as files and the editor get it: a non-empty line is
// its indent in TAB characters and its text; every line ends with CR LF.
std::string writeLines(const LineList& lines);
// The bytes one line takes in that text.
std::size_t writtenSize(const OutputLine& line);
std::size_t writtenSize(int indent, std::size_t textSize);

}  // namespace tolvask
