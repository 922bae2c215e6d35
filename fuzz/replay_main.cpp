// Runs the fuzz entry point over saved inputs without libFuzzer: every file
// named on the command line, and every file inside each folder named there.
// A crash, a sanitizer report or an input that runs too long fails the run,
// so fixed bugs stay fixed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/time.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Far above what any input takes even under the sanitizers: only a hang gets there.
// The slowest input (hostile-short-lines) takes about 9 s in a release build and
// a minute under the sanitizers on a slow machine. Counted in processor time, so a
// machine busy with other work does not fail an input that is merely waiting for a core.
constexpr long kSecondsPerInput = 300;

// Arms (or, with 0, disarms) the profiling timer; its signal's default action ends
// the process.
void limitProcessorTime(long seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &timer, nullptr);
}

bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        fs::path arg(argv[i]);
        std::error_code error;
        if (fs::is_directory(arg, error)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& entry : fs::directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            // Sorted, so a failing run names the same input every time.
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(arg, error)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    std::vector<std::uint8_t> bytes;
    for (const fs::path& input : inputs) {
        if (!readFile(input, bytes)) {
            std::fprintf(stderr, "%s: cannot read\n", input.c_str());
            return 1;
        }
        // Named before the run, so the last line before a crash says which input it was.
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
        limitProcessorTime(kSecondsPerInput);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        limitProcessorTime(0);
    }
    std::printf("replayed %zu input(s)\n", inputs.size());
    return 0;
}
