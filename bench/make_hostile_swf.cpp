// Writes the hostile SWF files of tests/support/hostile_swf.h into a folder,
// for timing tolvask-cli on them by hand:
//
//   make_hostile_swf FOLDER
//
// deep_package.swf (a package of 50,000 segments), nested_type_name.swf (a
// type name that would render as gigabytes), forged_names.swf (names with
// line breaks and terminal controls).
#include <cstdio>
#include <fstream>
#include <string>

#include "support/hostile_swf.h"

namespace {

bool writeFile(const std::string& path, const tolvask::testing::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_hostile_swf: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s %zu bytes\n", path.c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_swf FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = writeFile(folder + "/deep_package.swf", tolvask::testing::deepPackageSwf()) &&
              writeFile(folder + "/nested_type_name.swf", tolvask::testing::nestedTypeNameSwf()) &&
              writeFile(folder + "/forged_names.swf", tolvask::testing::forgedNamesSwf());
    return ok ? 0 : 1;
}
