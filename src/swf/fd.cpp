/*
 * Wraps the POSIX calls through which SWF bytes move: opening the source, making pipes, reading
 * and writing. A descriptor stays owned by one UniqueFd, and closing a pipe's write end is how its
 * reader learns of the end. writeAll blocks SIGPIPE around its writes, so a vanished reader
 * becomes a plain false.
 */
#include "swf/fd.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvask {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test a self-move would close the descriptor and lose it.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void UniqueFd::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

UniqueFd openForReading(const std::string& path, std::string& error) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = std::strerror(errno);
        return UniqueFd();
    }
    struct stat info;
    // open(2) accepts a directory for reading and only a later read would fail, so it is refused
    // here with a reason.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = std::strerror(EISDIR);
        return UniqueFd();
    }
    return UniqueFd(fd);
}

Pipe makePipe() {
    int ends[2];
    // SwfFile::parse takes errno right after this call for its message, so nothing that may change
    // errno belongs on the failure path.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

long readSome(int fd, void* buffer, std::size_t count) {
    if (fd < 0) {
        return -1;
    }
    for (;;) {
        ssize_t n = ::read(fd, buffer, count);
        if (n >= 0) {
            return static_cast<long>(n);
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

namespace {

// Blocks SIGPIPE in this thread while it lives. A SIGPIPE that a write into a
// closed pipe raised while blocked is taken back, so it never reaches the program.
class PipeSignalBlocked {
public:
    PipeSignalBlocked() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
        sigset_t pending;
        sigemptyset(&pending);
        // One already waiting is someone else's: leave it be.
        ownsPending_ = sigpending(&pending) == 0 && !sigismember(&pending, SIGPIPE);
    }
    // Puts back the caller's mask instead of unblocking SIGPIPE, which the caller may have blocked
    // itself. A raised signal must be taken back before this, or it is delivered here.
    ~PipeSignalBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    PipeSignalBlocked(const PipeSignalBlocked&) = delete;
    PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;

    void takeBackRaised() {
        if (ownsPending_) {
            // A zero timeout makes this a poll: it takes a waiting SIGPIPE or returns at once.
            timespec now{};
            while (sigtimedwait(&pipeSignal_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
    }

private:
    sigset_t pipeSignal_;
    sigset_t previous_;
    bool ownsPending_ = false;
};

}  // namespace

bool writeAll(int fd, const void* buffer, std::size_t count) {
    if (fd < 0) {
        return false;
    }
    PipeSignalBlocked blocked;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // A short write moves on: if 4 of 10 bytes are taken, the next turn offers the other 6.
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EPIPE) {
                blocked.takeBackRaised();
            }
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tolvask
