// The DoABC tags: code 82 holds flags, a name, then one ABC block; the
// older code 72 holds the ABC block alone (no flags, an empty name).
#include <memory>

#include "abc/abc_file.h"
#include "abc/stream_readers.h"
#include "swf/byte_stream.h"
#include "swf/load_limits.h"
#include "swf/tag_readers.h"

namespace tolvask {

namespace {

std::uint64_t readAbcBlock(const TagContext& tag, bool flagsAndName) {
    // The file is appended before anything is read, so a block cut short by
    // the end of the stream still shows what was read of it.
    tag.file.abcFiles.push_back(std::make_unique<AbcFile>());
    AbcFile& abc = *tag.file.abcFiles.back();

    AbcReader reader(tag.stream, tag.header.length, tag.file.limits.get());
    if (flagsAndName) {
        std::uint8_t flags;
        for (int i = 0; i < 4; ++i) {
            reader.readU8(flags);
        }
        // The name runs to its zero byte, however long, but never past the tag.
        std::uint8_t byte;
        while (reader.readU8(byte) == 1 && byte != 0) {
            abc.tagName.push_back(static_cast<char>(byte));
        }
    }
    abc.parse(reader);
    if (tag.file.limits) {
        tag.file.limits->abcBytes.fetch_add(reader.consumed(), std::memory_order_relaxed);
    }
    if (reader.overBudget()) {
        tag.file.report.notes.push_back("DoABC [" + printableBytes(abc.tagName) + "]: reading stopped at the " +
                                        reader.stoppedAt() + " table: the tables would need more than " +
                                        std::to_string(reader.budgetAtStop() / kMiB) + " MiB of memory");
    }
    return reader.consumed();
}

}  // namespace

std::uint64_t readDoAbcTag(const TagContext& tag) { return readAbcBlock(tag, true); }

std::uint64_t readPlainDoAbcTag(const TagContext& tag) { return readAbcBlock(tag, false); }

}  // namespace tolvask
