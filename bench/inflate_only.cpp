// The baseline of the list benchmark: reads a compressed SWF file and inflates
// its body with zlib alone, in 64 KiB pieces, throwing the output away. Any
// reader of the file has to do at least this much work.
//
//   inflate_only FILE.swf
//
// Prints the number of bytes inflated (the 8 header bytes not included).
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.swf\n", argv[0]);
        return 2;
    }
    int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    unsigned char header[8];
    if (::read(fd, header, sizeof header) != static_cast<ssize_t>(sizeof header) || header[0] != 'C' ||
        header[1] != 'W' || header[2] != 'S') {
        std::fprintf(stderr, "%s: not a zlib-compressed (CWS) SWF file\n", argv[1]);
        ::close(fd);
        return 1;
    }
    auto in = std::make_unique<unsigned char[]>(kPieceSize);
    auto out = std::make_unique<unsigned char[]>(kPieceSize);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        ::close(fd);
        return 1;
    }
    unsigned long long total = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        ssize_t n = ::read(fd, in.get(), kPieceSize);
        if (n <= 0) {
            break;
        }
        zs.next_in = in.get();
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = out.get();
            zs.avail_out = static_cast<uInt>(kPieceSize);
            result = inflate(&zs, Z_NO_FLUSH);
            total += kPieceSize - zs.avail_out;
        } while (result == Z_OK && zs.avail_out == 0);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            break;
        }
    }
    inflateEnd(&zs);
    ::close(fd);
    if (result != Z_STREAM_END) {
        std::fprintf(stderr, "%s: the zlib data is damaged or cut short\n", argv[1]);
        return 1;
    }
    std::printf("%llu\n", total);
    return 0;
}
