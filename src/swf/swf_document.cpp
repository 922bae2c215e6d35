/*
 * Ties a display name to the SwfFile that does the reading, for a path or an already open
 * descriptor.
 */
#include "swf/swf_document.h"

#include "abc/abc_file.h"

namespace tolvask {
namespace {

UniqueFd openSource(const std::string& path, LoadReport& report) {
    std::string error;
    UniqueFd fd = openForReading(path, error);
    if (!fd.valid()) {
        report.outcome = LoadReport::Outcome::CannotOpen;
        report.reason = error;
    }
    return fd;
}

}  // namespace

SwfDocument::SwfDocument(const std::string& path) : displayName(path) {
    // Filled before the SwfFile exists, then copied into it. After a failed open the SwfFile gets
    // an invalid descriptor, so parse finds no bytes and CannotOpen stands.
    LoadReport report;
    UniqueFd fd = openSource(path, report);
    swfFile = std::make_unique<SwfFile>(std::move(fd));
    swfFile->report = report;
}

SwfDocument::SwfDocument(UniqueFd source, std::string name)
    : displayName(std::move(name)), swfFile(std::make_unique<SwfFile>(std::move(source))) {}

SwfDocument::~SwfDocument() = default;

void SwfDocument::parse(const ParseOptions& options) { swfFile->parse(options); }

std::string lastPathComponent(const std::string& displayName) {
    // "lib/a.swf" gives "a.swf"; a name with no slash, such as that of a nested document, comes
    // back whole.
    std::size_t slash = displayName.find_last_of('/');
    return slash == std::string::npos ? displayName : displayName.substr(slash + 1);
}

}  // namespace tolvask
