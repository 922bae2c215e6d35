// Thin POSIX layer: owned file descriptors, pipes, whole reads and writes.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace tolvask {

// One open file descriptor, closed when the owner lets go of it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void close();

private:
    int fd_ = -1;
};

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// Opens a file for reading. On failure the result is invalid and `error` says why.
UniqueFd openForReading(const std::string& path, std::string& error);

// A pipe with close-on-exec ends; both ends are invalid when it cannot be made.
Pipe makePipe();

// One read(2), retried on EINTR. Returns the byte count, 0 at the end, -1 on error.
long readSome(int fd, void* buffer, std::size_t count);

// Writes all bytes, retrying short writes and EINTR. False when the reader is gone
// or the descriptor fails. A reader that is gone never raises SIGPIPE: the
// library cannot count on its program ignoring that signal.
bool writeAll(int fd, const void* buffer, std::size_t count);

}  // namespace tolvask
