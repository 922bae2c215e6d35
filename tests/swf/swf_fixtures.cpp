/*
 * Makes input bytes for the SWF loading tests, hands them over through a memory file or a pipe,
 * and flattens a parsed document into strings that a test can compare. The size search builds on
 * the noise bytes: it changes the size of a noise-filled tag until the compressed result has the
 * wanted length. The pipe feeder shares its byte buffer and its result flag with one writer
 * thread. That thread owns the write end, and the flag is read only after the thread has been
 * joined, so no lock is needed.
 */
#include "swf_fixtures.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <stdexcept>

#include "abc/abc_file.h"
#include "support/swf_writer.h"

namespace tolvask::testing {

// Takes one generator step per byte and keeps its top 8 bits, so a longer result only adds bytes
// at the end.
Bytes noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes out(size);
    for (std::uint8_t& byte : out) {
        byte = static_cast<std::uint8_t>(generator() >> 24);
    }
    return out;
}

Bytes decoys(std::size_t size) {
    // DefineButton (code 7), length 0: the little-endian word 7 << 6.
    Bytes out;
    // 7 << 6 is 0x01C0, so 0xC0 goes to even offsets and 0x01 to odd ones. An odd size ends in
    // half a header: 3 gives C0 01 C0.
    while (out.size() < size) {
        out.push_back(out.size() % 2 == 0 ? 0xC0 : 0x01);
    }
    return out;
}

Bytes abcWithClasses(const std::vector<std::string>& names) {
    AbcWriter abc;
    for (const std::string& name : names) {
        abc.addSimpleClass("", name);
    }
    return abc.build();
}

std::vector<std::string> classNames(const AbcFile& abc) {
    std::vector<std::string> names;
    for (const InstanceInfo& instance : abc.instances) {
        const MultinameInfo* name = abc.multinameAt(instance.name);
        // A name that cannot be resolved becomes "?", which keeps the list in step with
        // abc.instances.
        const std::string* text = name ? abc.stringAt(name->name) : nullptr;
        names.push_back(text ? *text : "?");
    }
    return names;
}

namespace {

// Walks depth first, with a document's own blocks ahead of its nested documents. A block without
// classes still gives its "[tag name]" line.
void addOutline(const SwfDocument& document, const std::string& indent, std::vector<std::string>& out) {
    for (const auto& abc : document.swfFile->abcFiles) {
        std::string line = indent + "[" + abc->tagName + "]";
        for (const std::string& name : classNames(*abc)) {
            line += " " + name;
        }
        out.push_back(line);
    }
    for (const auto& nested : document.swfFile->nestedDocuments) {
        out.push_back(indent + nested->displayName);
        addOutline(*nested, indent + "  ", out);
    }
}

}  // namespace

std::vector<std::string> outline(const SwfDocument& document) {
    std::vector<std::string> lines;
    addOutline(document, "", lines);
    return lines;
}

std::vector<std::string> abcTagNames(const SwfDocument& document) {
    std::vector<std::string> names;
    for (const auto& abc : document.swfFile->abcFiles) {
        names.push_back(abc->tagName);
    }
    return names;
}

Bytes fitCompressedSize(std::size_t target, const std::function<Bytes(const Bytes& paddingTag)>& build,
                        const std::function<Bytes(const Bytes&)>& compress) {
    // compressedSize() leaves the bytes it measured here, so returning plain straight after a
    // match returns exactly those bytes.
    Bytes plain;
    // The compressed size now and then jumps a byte or two over a target; other
    // noise jumps elsewhere.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        auto compressedSize = [&](std::size_t padding) {
            plain = build(tag(kSkippedTagCode, noise(padding, seed), true));
            return compress(plain).size();
        };
        // Noise does not shrink, so the compressed size follows the padding nearly
        // byte for byte; a few corrections get close.
        std::size_t bare = compressedSize(0);
        // With 60 bytes for no padding and a target of 100, the first guess is 40. If that
        // measures 103, the next try is 40 + 100 - 103 = 37.
        std::size_t padding = bare < target ? target - bare : 0;
        for (int attempt = 0; attempt < 8; ++attempt) {
            std::size_t size = compressedSize(padding);
            if (size == target) {
                return plain;
            }
            // Signed arithmetic, so that a correction below zero shows as negative instead of
            // wrapping to a huge size.
            long long next =
                static_cast<long long>(padding) + static_cast<long long>(target) - static_cast<long long>(size);
            if (next < 0 || static_cast<std::size_t>(next) == padding) {
                break;
            }
            padding = static_cast<std::size_t>(next);
        }
        // The corrections can hop around the target, so the 16 sizes from padding - 8 to padding +
        // 7 are tried one by one, starting no lower than 0.
        for (std::size_t p = padding > 8 ? padding - 8 : 0; p < padding + 8; ++p) {
            if (compressedSize(p) == target) {
                return plain;
            }
        }
    }
    return {};
}

UniqueFd memoryFile(const Bytes& bytes) {
    UniqueFd fd(memfd_create("tolvask-swf-test", MFD_CLOEXEC));
    // Writing leaves the offset at the end, so it is moved back for the reader to start at the
    // first byte.
    if (!fd.valid() || !writeAll(fd.get(), bytes.data(), bytes.size()) || lseek(fd.get(), 0, SEEK_SET) != 0) {
        throw std::runtime_error("cannot make an in-memory file");
    }
    return fd;
}

Bytes readToEnd(int fd) {
    Bytes out;
    std::uint8_t buffer[16384];
    for (;;) {
        long n = readSome(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return out;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
}

namespace {

// Waits until the reader has taken everything from the pipe (or has gone), so
// that no read ever gets more than one piece.
void waitUntilDrained(int writeEnd) {
    for (;;) {
        int pending = 0;
        if (ioctl(writeEnd, FIONREAD, &pending) != 0 || pending == 0) {
            return;
        }
        // No events are requested because poll reports POLLERR anyway; on a write end it means the
        // read end is closed. The 1 ms timeout also paces the loop.
        pollfd gone{writeEnd, 0, 0};
        if (poll(&gone, 1, 1) > 0 && (gone.revents & POLLERR)) {
            return;
        }
    }
}

}  // namespace

PipeFeeder::PipeFeeder(Bytes bytes, std::size_t pieceSize) : bytes_(std::move(bytes)) {
    Pipe pipe = makePipe();
    if (!pipe.read.valid()) {
        throw std::runtime_error("cannot make a pipe");
    }
    readEnd_ = std::move(pipe.read);
    // The thread uses this object's members through `this`, so the object must stay in place until
    // the join.
    writer_ = std::thread([this, pieceSize, write = std::move(pipe.write)]() mutable {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        bool ok = true;
        // pieceSize is the loop's step and must be above zero. Ten bytes in pieces of 4 go out as
        // 4, 4 and 2.
        for (std::size_t at = 0; at < bytes_.size() && ok; at += pieceSize) {
            ok = writeAll(write.get(), bytes_.data() + at, std::min(pieceSize, bytes_.size() - at));
            waitUntilDrained(write.get());
        }
        // Closing gives the reader its end of file.
        write.close();
        allWritten_ = ok;
    });
}

// Once takeReadEnd() has handed the read end out, its holder has to drain or close it first, or
// the join keeps waiting.
PipeFeeder::~PipeFeeder() {
    if (writer_.joinable()) {
        readEnd_.close();  // a writer still blocked on a full pipe gives up
        writer_.join();
    }
}

// Needs something to read or close the other end, since the writer waits for each piece to be
// taken. A second call skips the join and returns the same result.
bool PipeFeeder::finish() {
    if (writer_.joinable()) {
        writer_.join();
    }
    return allWritten_;
}

std::string buttonLine(std::uint32_t tagIndex, std::uint32_t length) {
    return "\tTag index: " + std::to_string(tagIndex) + ", DefineButton, length: " + std::to_string(length) + "\n";
}

}  // namespace tolvask::testing
