// Writes the hostile files of tests/support/hostile_swf.h into a folder, one
// FOLDER/NAME.swf per case, for timing them (peak RSS, seconds) and for the
// fuzz regressions. With names after the folder, only those cases.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/hostile_swf.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [CASE...]\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failures = 0;
    for (const tolvask::testing::HostileCase& row : tolvask::testing::hostileCases()) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i) {
            wanted = wanted || std::strcmp(argv[i], row.name) == 0;
        }
        if (!wanted) {
            continue;
        }
        tolvask::testing::Bytes bytes = row.make();
        std::filesystem::path file = folder / (std::string(row.name) + ".swf");
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            ++failures;
            continue;
        }
        std::printf("%s %zu bytes\n", file.c_str(), bytes.size());
    }
    return failures == 0 ? 0 : 1;
}
