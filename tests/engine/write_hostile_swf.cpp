// Writes the hostile classes of hostile_classes.h as SWF files:
//
//   write_hostile_swf FOLDER
//
// one FOLDER/NAME.swf each, and prints NAME, size and what it holds.
#include <cstdio>
#include <fstream>
#include <string>

#include "hostile_classes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_hostile_swf FOLDER\n");
        return 2;
    }
    for (const auto& hostile : tolvask::testing::hostileClasses()) {
        tolvask::testing::Bytes bytes = tolvask::testing::hostileSwf(hostile);
        std::string path = std::string(argv[1]) + "/" + hostile.name + ".swf";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %zu bytes: %s\n", hostile.name.c_str(), bytes.size(), hostile.what.c_str());
    }
    return 0;
}
