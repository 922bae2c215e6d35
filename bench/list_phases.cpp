// Times the phases of `tolvask-cli list` one by one on a file, to see where
// the time of the list benchmark goes: parsing (inflating included, on the
// copier thread), building the class tree, rendering its text, and freeing
// the document.
//
//   list_phases FILE.swf [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "export/class_tree.h"
#include "swf/swf_document.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::size_t renderedSize(const tolvask::ClassTreeNode& node, int depth) {
    std::size_t size = 2 * static_cast<std::size_t>(depth) + node.text.size() + 1;
    for (const auto& child : node.children) {
        size += renderedSize(*child, depth + 1);
    }
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE.swf [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc == 3 ? std::atoi(argv[2]) : 3;
    std::printf("%-8s %10s %10s %10s %10s\n", "run", "parse", "tree", "free", "total");
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        auto document = std::make_unique<tolvask::SwfDocument>(std::string(argv[1]));
        tolvask::ParseOptions options;
        options.tagLog = [](const std::string&) {};
        document->parse(options);
        double parse = secondsSince(start);

        Clock::time_point treeStart = Clock::now();
        std::unique_ptr<tolvask::ClassTreeNode> tree = tolvask::buildClassTree(*document);
        std::size_t textSize = renderedSize(*tree, 0);
        double treeTime = secondsSince(treeStart);

        Clock::time_point freeStart = Clock::now();
        tree.reset();
        document.reset();
        double freeTime = secondsSince(freeStart);
        std::printf("%-8d %9.3fs %9.3fs %9.3fs %9.3fs  (%zu bytes of text)\n", run + 1, parse, treeTime, freeTime,
                    secondsSince(start), textSize);
    }
    return 0;
}
