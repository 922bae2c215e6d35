// The DoABC tag (code 82): flags, a name, then one ABC block.
#include <memory>

#include "abc/abc_file.h"
#include "abc/stream_readers.h"
#include "swf/byte_stream.h"
#include "swf/load_limits.h"
#include "swf/tag_readers.h"

namespace tolvask {

std::uint64_t readDoAbcTag(const TagContext& tag) {
    // The file is appended before anything is read, so a block cut short by
    // the end of the stream still shows what was read of it.
    tag.file.abcFiles.push_back(std::make_unique<AbcFile>());
    AbcFile& abc = *tag.file.abcFiles.back();

    AbcReader reader(tag.stream, tag.header.length, tag.file.limits.get());
    std::uint8_t flags;
    for (int i = 0; i < 4; ++i) {
        reader.readU8(flags);
    }
    // The name runs to its zero byte, however long, but never past the tag.
    std::uint8_t byte;
    while (reader.readU8(byte) == 1 && byte != 0) {
        abc.tagName.push_back(static_cast<char>(byte));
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

}  // namespace tolvask
