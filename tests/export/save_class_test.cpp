// Saving a class: where the file goes, its bytes, and names that try to leave the folder.
#include "export/save_class.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "abc/traits.h"
#include "export/safe_path.h"
#include "export_fixture.h"
#include "support/hostile_swf.h"
#include "support/temp_file.h"

namespace tolvask {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Every file and folder below `root`, relative to it, links not followed.
std::set<std::string> treeBelow(const std::string& root) {
    std::set<std::string> entries;
    // The iterator does not descend into linked folders by default, so a link shows up as one
    // entry and nothing behind it is listed.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        // is_directory looks through a link, hence the second test: a link to a folder is listed
        // without the slash and cannot pass for a real folder. Comparing the whole set then
        // catches extra entries as well as lacking ones.
        entries.insert(entry.is_directory() && !entry.is_symlink() ? relative + "/" : relative);
    }
    return entries;
}

// A class in package com.example.app with a static method, so that the text
// has an empty line between two members.
AbcWriter appClass() {
    AbcWriter abc;
    // The index returned by addMethod ties the pieces together: the body is attached to it here,
    // and the trait further down names the same method.
    std::uint32_t create = abc.addMethod({});
    abc.addBody(bodyFor(create, {0xD0, 0x30, 0x47}));
    std::uint32_t name = abc.qualifiedName("com.example.app", "Main");
    InstanceSpec instance;
    instance.name = name;
    instance.flags = 0x01;
    instance.iinit = abc.addMethod({});
    abc.addBody(bodyFor(instance.iinit, {0xD0, 0x30, 0x47}));
    ClassSpec cls;
    cls.cinit = abc.addMethod({});
    abc.addBody(bodyFor(cls.cinit, {0xD0, 0x30, 0x47}));
    // The method is static because its trait hangs on the class; the same trait on the instance
    // would make it an ordinary method, as in the Counter class further down.
    cls.traits = {methodTrait(abc.qualifiedName("", "create"), create)};
    // The script trait binds the name to the class index that addClass returns. The same name
    // index goes into the instance, so both refer to one class.
    abc.addScript(abc.addMethod({}), {classTrait(name, abc.addClass(instance, cls))});
    abc.addSimpleClass("", "Top");
    return abc;
}

TEST(export_save_class, WritesThePrintedLinesIntoThePackageFoldersMadeWithTheirParents) {
    TempDir dir;
    ExportDocument document(appClass());
    // None of these three folders exists yet, so the save has to make the output folder and its
    // parents before the package folders.
    std::string folder = dir.path() + "/not/yet/out";
    SaveResult result = saveClass(document.printer(), folder, document.classNamed("com.example.app.Main"));

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.path, folder + "/com/example/app/Main.as");
    std::string text = fileText(result.path);
    // Two checks with different aims: this one shows that the file holds the printer's lines
    // unchanged, the literal below fixes the bytes themselves, with CR LF line ends, tabs for
    // indentation and an empty line that carries no tabs.
    EXPECT_EQ(text, writeLines(document.printer().printClass(document.classNamed("com.example.app.Main"))));
    EXPECT_EQ(text,
              "package com.example.app\r\n"
              "{\r\n"
              "\tpublic class Main\r\n"
              "\t{\r\n"
              "\t\tpublic static function create()\r\n"
              "\t\t{\r\n"
              "\t\t}\r\n"
              "\r\n"
              "\t\tpublic function Main()\r\n"
              "\t\t{\r\n"
              "\t\t}\r\n"
              "\t}\r\n"
              "}\r\n");
    // The exact set also shows that no working file is left beside the result.
    EXPECT_EQ(treeBelow(dir.path()),
              (std::set<std::string>{"not/", "not/yet/", "not/yet/out/", "not/yet/out/com/", "not/yet/out/com/example/",
                                     "not/yet/out/com/example/app/", "not/yet/out/com/example/app/Main.as"}));
}

TEST(export_save_class, TopLevelClassGoesIntoTheFolderItself) {
    TempDir dir;
    ExportDocument document(appClass());
    // The folder is given with a trailing slash, and the expected path still has a single one
    // before the file name.
    SaveResult result = saveClass(document.printer(), dir.path() + "/", document.classNamed("Top"));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, dir.path() + "/Top.as");
    // "package " is 8 bytes, its line end 2, the brace 1 and its line end 2, which makes 13. The
    // blank after "package" stays although no package name follows.
    EXPECT_EQ(fileText(result.path).substr(0, 13), "package \r\n{\r\n");
}

TEST(export_save_class, SavingAgainReplacesTheFileWithTheSameBytesWithoutPrintingAgain) {
    TempDir dir;
    ExportDocument document(appClass());
    TraitClassInfo& main = document.classNamed("com.example.app.Main");
    int methodsPrinted = 0;
    // The printer reports each method it prints through this callback, so the counter tells real
    // printing from text that is reused.
    document.printer().context().methodProgress = [&](const std::string&) { ++methodsPrinted; };

    // A longer file of that name from before must not leave a tail behind.
    fs::create_directories(dir.path() + "/com/example/app");
    // At 5000 bytes the old file is longer than the printed class, so overwriting it in place
    // without truncation would leave some of the x bytes at the end.
    dir.write("com/example/app/Main.as", Bytes(5000, 'x'));

    SaveResult first = saveClass(document.printer(), dir.path(), main);
    std::string firstText = fileText(first.path);
    // Taken before the second save, so that the count after it can be compared with the count of
    // one printing.
    int printedOnce = methodsPrinted;
    SaveResult second = saveClass(document.printer(), dir.path(), main);

    EXPECT_TRUE(first.ok && second.ok);
    EXPECT_EQ(fileText(second.path), firstText);
    EXPECT_EQ(firstText, writeLines(document.printer().printClass(main)));
    EXPECT_EQ(printedOnce, 3);  // static initializer, static method, constructor
    // This comes after the direct printClass call too, so neither that call nor the second save
    // printed a method again.
    EXPECT_EQ(methodsPrinted, printedOnce);
}

TEST(export_save_class, StatementsOfABodyStartWithExactlyThreeTabs) {
    TempDir dir;
    AbcWriter abc;
    std::uint32_t count = abc.addMethod({});
    // getlocal0, pushscope, pushbyte 1, returnvalue: one statement, whatever its words.
    abc.addBody(bodyFor(count, {0xD0, 0x30, 0x24, 0x01, 0x48}));
    std::uint32_t name = abc.qualifiedName("", "Counter");
    InstanceSpec instance;
    instance.name = name;
    instance.flags = 0x01;
    instance.iinit = abc.addMethod({});
    abc.addBody(bodyFor(instance.iinit, {0xD0, 0x30, 0x47}));
    // An instance trait, so the header searched for below has no "static" in it.
    instance.traits = {methodTrait(abc.qualifiedName("", "count"), count)};
    ClassSpec cls;
    cls.cinit = abc.addMethod({});
    abc.addBody(bodyFor(cls.cinit, {0xD0, 0x30, 0x47}));
    abc.addScript(abc.addMethod({}), {classTrait(name, abc.addClass(instance, cls))});
    ExportDocument document(abc);
    SaveResult result = saveClass(document.printer(), dir.path(), document.classNamed("Counter"));
    ASSERT_TRUE(result.ok) << result.error;

    std::string text = fileText(result.path);
    std::string header = "\t\tpublic function count()\r\n\t\t{\r\n";
    std::size_t body = text.find(header);
    // Must stop here when the header is not found, because the offsets below are computed from its
    // position.
    ASSERT_NE(body, std::string::npos) << text;
    // The first line after the opening brace: it starts right behind the header and runs to the
    // next CR LF.
    std::string statement =
        text.substr(body + header.size(), text.find("\r\n", body + header.size()) - body - header.size());
    EXPECT_EQ(statement.substr(0, 3), "\t\t\t");
    // Without this length check, a line of three tabs alone would pass the next test, since index
    // 3 would then read the string's terminating NUL, which is not a tab.
    ASSERT_GT(statement.size(), 3u);
    EXPECT_NE(statement[3], '\t');
}

TEST(export_save_class, ClassThatPrintsAsNoTextGivesAnEmptyFile) {
    TempDir dir;
    AbcWriter abc;
    addClassNamed(abc, abc.qualifiedName("", "Listed"));
    ExportDocument document(abc);
    TraitClassInfo& trait = document.classNamed("Listed");
    // The file has one class, so index 40 points outside the table. The trait is a reference into
    // the document, so the printer sees the change. The save still counts as a success, and with
    // no class to take a name from, the file gets the name for an empty one.
    trait.classi = 40;  // as a damaged file can have it
    SaveResult result = saveClass(document.printer(), dir.path(), trait);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, dir.path() + "/_empty.as");
    EXPECT_EQ(fileText(result.path), "");
}

struct HostileCase {
    const char* what;
    std::string className;  // stored as it comes, as an RTQName
    std::string file;       // where it lands, below the folder
};

TEST(export_save_class, HostileNamesStayInsideTheFolder) {
    std::string longName(300, 'L');
    // Each slash and each NUL turns into one underscore, so "../../escaped" becomes one flat file
    // name and the 4-byte name a, NUL, slash, b becomes "a__b".
    const HostileCase cases[] = {
        {"parent folder", "..", "_dotdot.as"},
        {"this folder", ".", "_dot.as"},
        {"empty", "", "_empty.as"},
        {"climbing path", "../../escaped", ".._.._escaped.as"},
        {"absolute path", "/tmp/escaped", "_tmp_escaped.as"},
        {"NUL inside", std::string("a\0/b", 4), "a__b.as"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so that the tree compared at the end holds the result of that
        // row alone.
        TempDir dir;
        AbcWriter abc;
        addClassNamed(abc, runtimeQualifiedName(abc, c.className));
        ExportDocument document(abc);
        // The output folder lies one level below the temporary one, and the tree is listed from
        // the upper level. A file that climbed one step out of "out" would therefore appear in the
        // comparison.
        std::string folder = dir.path() + "/out";
        SaveResult result = saveClass(document.printer(), folder, document.classNamed(c.className));
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.path, folder + "/" + c.file);
        EXPECT_EQ(treeBelow(dir.path()), (std::set<std::string>{"out/", "out/" + c.file}));
    }
}

TEST(export_save_class, OverlongClassAndPackageNamesAreCutToUsableFileNames) {
    TempDir dir;
    AbcWriter abc;
    // Both the first package segment and the class name are 300 bytes, over the limit for one file
    // name, while "inner" is short and must stay as it is.
    std::string segment = "p" + std::string(299, 'q');
    std::string name = "C" + std::string(299, 'c');
    abc.addSimpleClass(segment + ".inner", name);
    // The second class differs only by a "2" after byte 300, past the cut, so its path can differ
    // only through the hash.
    abc.addSimpleClass(segment + ".inner", name + "2");
    ExportDocument document(abc);
    SaveResult first = saveClass(document.printer(), dir.path(), document.classNamed(segment + ".inner." + name));
    SaveResult second =
        saveClass(document.printer(), dir.path(), document.classNamed(segment + ".inner." + name + "2"));
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_NE(first.path, second.path);
    // Iterating over a relative path yields its components: two package folders and the file.
    fs::path relative = fs::relative(first.path, dir.path());
    std::vector<std::string> parts(relative.begin(), relative.end());
    // The checks below index three parts, so the test must stop here if there are fewer.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].size(), kMaxFileNameBytes);
    EXPECT_EQ(parts[1], "inner");
    EXPECT_EQ(parts[2].size(), kMaxFileNameBytes);
    // Cutting depends on the name alone, so both classes find the same shortened package folder.
    EXPECT_EQ(fs::relative(second.path, dir.path()).parent_path(), relative.parent_path());
}

TEST(export_save_class, SymbolicLinksInsideTheFolderAreNotFollowed) {
    TempDir dir;
    ExportDocument document(appClass());
    std::string folder = dir.path() + "/out";
    std::string elsewhere = dir.path() + "/elsewhere";
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
    // The link takes the place of the first package folder, "com", and leads out of the output
    // folder.
    fs::create_directory_symlink(elsewhere, folder + "/com");
    std::string target = dir.write("target.txt", Bytes{'k', 'e', 'e', 'p'});
    fs::create_symlink(target, folder + "/Top.as");

    SaveResult throughFolder = saveClass(document.printer(), folder, document.classNamed("com.example.app.Main"));
    EXPECT_FALSE(throughFolder.ok);
    // The error names the link itself, since result.path would name only the file. For the link at
    // the file's own place below, the message needs no path.
    EXPECT_EQ(throughFolder.error, folder + "/com is a symbolic link; it is not followed");
    // Still empty, so the link was noticed before any folder or file was made behind it.
    EXPECT_TRUE(fs::is_empty(elsewhere));

    SaveResult throughFile = saveClass(document.printer(), folder, document.classNamed("Top"));
    EXPECT_FALSE(throughFile.ok);
    EXPECT_EQ(throughFile.path, folder + "/Top.as");
    EXPECT_EQ(throughFile.error, "the file is a symbolic link; it is not followed");
    EXPECT_EQ(fileText(target), "keep");
    // The link is neither written through nor replaced by a regular file. A hard link is treated
    // differently: that name is given a new file, as a later test shows.
    EXPECT_TRUE(fs::is_symlink(folder + "/Top.as"));
}

void writeFile(const std::string& path) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path) << "x";
}

struct FailureCase {
    const char* what;
    // Sets up the obstacle below the temporary folder before the save runs.
    std::function<void(const std::string& root)> prepare;
    std::string folderBelowRoot;
    // Only the beginning is compared, because some messages continue with a path or a system text.
    std::string errorStart;
};

TEST(export_save_class, SaysWhyAFileWasNotWritten) {
    const FailureCase cases[] = {
        {"a file where a package folder goes",
         [](const std::string& root) {
             fs::create_directories(root + "/out");
             writeFile(root + "/out/com");
         },
         "/out", "cannot open folder "},
        {"a file where the output folder goes", [](const std::string& root) { writeFile(root + "/file"); }, "/file/out",
         "cannot make folder "},
        {"a folder where the file goes",
         [](const std::string& root) { fs::create_directories(root + "/out/com/example/app/Main.as"); }, "/out",
         "cannot create the file: Is a directory"},
        {"a FIFO where the file goes",
         [](const std::string& root) {
             fs::create_directories(root + "/out/com/example/app");
             // ASSERT_EQ returns only from the lambda, which must therefore return void; the rest
             // of the row still runs.
             ASSERT_EQ(::mkfifo((root + "/out/com/example/app/Main.as").c_str(), 0600), 0);
         },
         "/out", "not a regular file"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.prepare(dir.path());
        ExportDocument document(appClass());
        SaveResult result =
            saveClass(document.printer(), dir.path() + c.folderBelowRoot, document.classNamed("com.example.app.Main"));
        EXPECT_FALSE(result.ok);
        // Searching with start position 0 tests for a prefix: the result is 0 if the message
        // begins with the text, and npos otherwise.
        EXPECT_EQ(result.error.rfind(c.errorStart, 0), 0u) << result.error;
        // The path is filled in on failure too, so a caller can say which file was not written.
        EXPECT_EQ(result.path, dir.path() + c.folderBelowRoot + "/com/example/app/Main.as");
    }
}

TEST(export_save_class, AHardLinkPlantedInTheFolderIsReplacedNotWrittenThrough) {
    TempDir dir;
    ExportDocument document(appClass());
    std::string folder = dir.path() + "/out";
    fs::create_directories(folder);
    std::string outside = dir.write("outside.txt", Bytes{'k', 'e', 'e', 'p'});
    // Both names now refer to one file on disk. Opening "Top.as" and truncating it would wipe the
    // contents of outside.txt as well.
    fs::create_hard_link(outside, folder + "/Top.as");

    SaveResult result = saveClass(document.printer(), folder, document.classNamed("Top"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(fileText(outside), "keep");
    // The count was 2 while the names shared a file. One means that "Top.as" now stands for a new
    // file and the old one kept only its outside name.
    EXPECT_EQ(fs::hard_link_count(outside), 1u);
    EXPECT_NE(fileText(folder + "/Top.as").find("class Top"), std::string::npos);
    EXPECT_EQ(treeBelow(folder), (std::set<std::string>{"Top.as"}));
}

TEST(export_save_class, AFifoPlantedInTheFolderIsLeftAloneAndNamed) {
    TempDir dir;
    ExportDocument document(appClass());
    std::string folder = dir.path() + "/out";
    fs::create_directories(folder);
    // A plain open of a FIFO for writing waits for a reader, and there is none here, so a save
    // that opened it that way would hang instead of returning an error.
    ASSERT_EQ(::mkfifo((folder + "/Top.as").c_str(), 0600), 0);

    SaveResult result = saveClass(document.printer(), folder, document.classNamed("Top"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "not a regular file");
    // Here error and reason are the same text. When a system call fails, error puts the failed
    // step in front and reason keeps the bare cause, as in the failed write further down.
    EXPECT_EQ(result.reason, "not a regular file");
    EXPECT_TRUE(fs::is_fifo(folder + "/Top.as"));
    EXPECT_EQ(treeBelow(folder), (std::set<std::string>{"Top.as"}));
}

// Files of this process may grow to `bytes` at most while it lives; a write
// past that fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the
        // process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Starts from the current values so that only the soft limit changes. The hard limit
        // stays, since an unprivileged process could not raise it again in the destructor.
        struct rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back first, so no moment exists with the
    // low limit and the previous signal handling together.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Not copyable, because every copy would restore the process-wide settings when it ends,
    // possibly while another one still needs them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit previous_ {};
    void (*previousHandler_)(int) = nullptr;
};

TEST(export_save_class, AFailedWriteLeavesTheOldFileAndNoPartOfTheNewOne) {
    TempDir dir;
    ExportDocument document(appClass());
    std::string folder = dir.path() + "/out";
    fs::create_directories(folder);
    dir.write("out/Top.as", Bytes{'o', 'l', 'd'});

    // Declared outside the block so that it outlives the limit. The limit covers only the save:
    // the setup before and the checks after may write files of any size.
    SaveResult result;
    {
        // Eight bytes are fewer than the first two lines of the class, so the write fails partway,
        // while the old 3-byte file is within the limit.
        FileSizeLimit limit(8);
        result = saveClass(document.printer(), folder, document.classNamed("Top"));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "cannot write the file: File too large");
    EXPECT_EQ(result.reason, "File too large");
    // The old contents are intact, so the new text has to be written completely before it takes
    // the old file's place.
    EXPECT_EQ(fileText(folder + "/Top.as"), "old");
    EXPECT_EQ(treeBelow(folder), (std::set<std::string>{"Top.as"}));
}

TEST(export_save_class, AFiftyThousandSegmentPackageIsFoldedAndStaysInsideTheFolder) {
    TempDir dir;
    AbcWriter abc;
    abc.addSimpleClass(deepPackageName(50000), "Deep");
    ExportDocument document(abc);
    std::string folder = dir.path() + "/out";
    SaveResult result = saveClass(document.printer(), folder, document.classNamed(deepPackageName(50000) + ".Deep"));
    ASSERT_TRUE(result.ok) << result.error;
    // The leading segments keep a folder each; only the part that does not fit is folded. The
    // position of the prefix is also what the substr below relies on.
    ASSERT_EQ(result.path.rfind(folder + "/a/a/a/", 0), 0u);
    std::string relative = result.path.substr(folder.size() + 1);
    EXPECT_LE(relative.size(), kMaxRelativePathBytes);
    // "/Deep.as" is 8 bytes: the folding shortens folders and leaves the file name alone.
    EXPECT_EQ(relative.substr(relative.size() - 8), "/Deep.as");
    EXPECT_NE(relative.find('~'), std::string::npos) << "the folded rest ends in a hash";
    // Nothing but the output folder was made beside it, and the class is in it.
    EXPECT_EQ(treeBelow(dir.path()).count("out/"), 1u);
    EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "out");
    EXPECT_TRUE(fs::is_regular_file(result.path));
}

}  // namespace
}  // namespace tolvask
