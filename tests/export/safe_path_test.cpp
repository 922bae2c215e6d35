// File names made from class and package names that come from the file being read.
#include "export/safe_path.h"

#include <gtest/gtest.h>

namespace tolvask {
namespace {

struct NameCase {
    const char* what;
    std::string name;
    std::string safe;
};

TEST(export_safe_path, NamesThatWouldLeaveTheFolderOrAreNoFileNameAreReplaced) {
    // Dots are replaced only when they are the whole name: ".." becomes "_dotdot", while
    // "../etc/passwd" keeps its dots and loses just the slashes. The 255-byte row sits exactly on
    // the limit and must come back uncut.
    const NameCase cases[] = {
        {"ordinary name", "Main", "Main"},
        {"empty", "", "_empty"},
        {"this folder", ".", "_dot"},
        {"parent folder", "..", "_dotdot"},
        {"three dots stay a name", "...", "..."},
        {"hidden-file name stays", ".hidden", ".hidden"},
        {"slash", "../etc/passwd", ".._etc_passwd"},
        {"NUL byte", std::string("a\0b", 3), "a_b"},
        {"other bytes kept", "caf\xC3\xA9 \\ x", "caf\xC3\xA9 \\ x"},
        {"255 bytes kept", std::string(255, 'a'), std::string(255, 'a')},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(safePathComponent(c.name), c.safe);
    }
}

TEST(export_safe_path, LongNamesAreCutAndKeptApartByAHash) {
    // Both names are 301 bytes long and differ in the last byte alone, which the cut removes, so
    // only the hash can keep them apart.
    std::string first = std::string(300, 'a') + "1";
    std::string second = std::string(300, 'a') + "2";
    std::string safeFirst = safePathComponent(first);
    std::string safeSecond = safePathComponent(second);
    EXPECT_EQ(safeFirst.size(), kMaxFileNameBytes);
    // The cut name is 246 bytes of the original, then the tilde at offset 246, then the hash up to
    // the limit.
    EXPECT_EQ(safeFirst.substr(0, 246), std::string(246, 'a'));
    EXPECT_EQ(safeFirst[246], '~');
    EXPECT_NE(safeFirst, safeSecond);
    EXPECT_EQ(safePathComponent(first), safeFirst) << "the same name gives the same file name";

    // The cut does not split a UTF-8 sequence.
    std::string accents;
    // Two hundred two-byte letters make 400 bytes, enough to force a cut. Each letter starts at an
    // even offset, so a tilde at an odd offset would mean that half a letter was left before it.
    for (int i = 0; i < 200; ++i) {
        accents += "\xC3\xA9";
    }
    std::string safeAccents = safePathComponent(accents);
    // At most, not exactly: a cut that steps back to a letter boundary may give a shorter name.
    EXPECT_LE(safeAccents.size(), kMaxFileNameBytes);
    std::size_t tilde = safeAccents.rfind('~');
    ASSERT_NE(tilde, std::string::npos);
    EXPECT_EQ(tilde % 2, 0u) << "cut inside a two-byte sequence";

    // A class file name leaves room for its extension.
    std::string file = classFileName(std::string(300, 'C'));
    // The extension counts towards the limit, so the class name is shortened further and ".as"
    // survives whole.
    EXPECT_EQ(file.size(), kMaxFileNameBytes);
    EXPECT_EQ(file.substr(file.size() - 3), ".as");
}

TEST(export_safe_path, PackagesGiveOneFolderPerSegment) {
    // An empty package means no folder at all, not one named "_empty". Elsewhere an empty segment
    // does become "_empty": "." splits into two of them. A slash does not split, it is replaced
    // inside its segment.
    EXPECT_EQ(packageFolders(""), std::vector<std::string>{});
    EXPECT_EQ(packageFolders("com.example.app"), (std::vector<std::string>{"com", "example", "app"}));
    EXPECT_EQ(packageFolders("a..b/c"), (std::vector<std::string>{"a", "_empty", "b_c"}));
    EXPECT_EQ(packageFolders("."), (std::vector<std::string>{"_empty", "_empty"}));
}

std::size_t relativePathLength(const ClassFileLocation& location) {
    std::size_t length = location.fileName.size();
    for (const std::string& folder : location.folders) {
        // The one added is the separator after each folder: "ab", "cd" and "Main.as" give 7 + 3 +
        // 3 = 13.
        length += folder.size() + 1;
    }
    return length;
}

TEST(export_safe_path, PackagesTooDeepForOnePathAreFoldedIntoOneLastFolder) {
    struct FoldCase {
        const char* what;
        std::string package;
        std::size_t maxPathBytes;
        std::vector<std::string> folders;
    };
    std::string tenSegments = std::string(30, '0');
    for (char c = '1'; c <= '9'; ++c) {
        tenSegments += "." + std::string(30, c);
    }
    // With a bound of 300, the first folder needs 31 bytes with its separator, the last one up to
    // 256 and "Main.as" 7, which is 294; a second whole segment would make 325. The nine segments
    // left are 278 bytes with their dots, over the limit for one name, so they are cut. The
    // substr(31) skips the first segment and its dot.
    const FoldCase cases[] = {
        {"fits", "com.example", 2048, {"com", "example"}},
        {"fits to the byte", "ab.cd", 13, {"ab", "cd"}},  // "ab/cd/Main.as"
        {"one byte over: everything goes into the last folder", "ab.cd", 12, {"ab.cd"}},
        // Ten segments of 30 letters make a path of 317 bytes: the first fits
        // beside room for one last folder of 255, the other nine go into it, cut.
        {"the rest after what fits, cut with a hash", tenSegments, 300,
         {std::string(30, '0'), safePathComponent(tenSegments.substr(31))}},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClassFileLocation location = classFileLocation(c.package, "Main", c.maxPathBytes);
        EXPECT_EQ(location.folders, c.folders);
        EXPECT_EQ(location.fileName, "Main.as");
    }
}

TEST(export_safe_path, FoldedPathsStayWithinTheBound) {
    for (std::size_t segments : {1000u, 50000u}) {
        std::string package;
        for (std::size_t i = 0; i < segments; ++i) {
            package += i == 0 ? "seg" : ".seg";
        }
        // The class name is overlong as well, so the bound has to hold with a file name that is
        // itself cut.
        ClassFileLocation location = classFileLocation(package, std::string(300, 'N'));
        EXPECT_LE(relativePathLength(location), kMaxRelativePathBytes);
        ASSERT_FALSE(location.folders.empty());
        EXPECT_EQ(location.folders.front(), "seg");
        EXPECT_NE(location.folders.back().find('~'), std::string::npos) << "the folded rest is cut with a hash";
    }
}

}  // namespace
}  // namespace tolvask
