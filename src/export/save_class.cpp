#include "export/save_class.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <cstring>
#include <utility>
#include <vector>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "export/safe_path.h"
#include "names/multiname_text.h"
#include "names/script_definitions.h"
#include "swf/fd.h"

namespace tolvask {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// Makes the folder the user chose and its missing parents. Symbolic links on
// the way are the user's own and are followed.
bool makeFolderWithParents(const std::string& folder, std::string& error, std::string& reasonOnly) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            reasonOnly = reason(errno);
            error = "cannot make folder " + prefix + ": " + reasonOnly;
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Opens (and first makes, when missing) the folder `name` inside `parent`.
// A symbolic link there is not followed: it may point out of the output folder.
UniqueFd enterFolder(int parent, const std::string& name, const std::string& shownPath, std::string& error,
                     std::string& reasonOnly) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
        reasonOnly = reason(errno);
        error = "cannot make folder " + shownPath + ": " + reasonOnly;
        return UniqueFd();
    }
    UniqueFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        int cause = errno;
        struct stat status;
        if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
            reasonOnly = "a folder is a symbolic link; it is not followed";
            error = shownPath + " is a symbolic link; it is not followed";
        } else {
            reasonOnly = reason(cause);
            error = "cannot open folder " + shownPath + ": " + reasonOnly;
        }
    }
    return folder;
}

// A file of the folder that is removed again unless it is kept: a class that
// could not be written whole leaves nothing behind.
class TemporaryFile {
public:
    TemporaryFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~TemporaryFile() {
        if (!name_.empty()) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& name() const { return name_; }
    void keep() { name_.clear(); }

private:
    int folder_;
    std::string name_;
};

// Makes a new, empty file of a name no one else uses. O_EXCL and O_NOFOLLOW:
// whatever someone left under that name is never opened, let alone written.
// Returns the descriptor, or -1 with `error` set.
int createTemporary(int folder, std::string& name, int& error) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, ".tolvask-%ld-%08x-%u.tmp", static_cast<long>(::getpid()), salt,
                      counter.fetch_add(1));
        int fd = ::openat(folder, buffer, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = buffer;
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error = errno;
    return -1;
}

// Replaces the file `name` in `folder` with `text`. The text goes to a new
// file that is then renamed over the old one: opening the old one for writing
// would write through a hard link planted there to a file outside the folder,
// and a full disk would leave a cut file where the old one was.
bool writeFile(int folder, const std::string& name, const std::string& text, std::string& error,
               std::string& reasonOnly) {
    auto fail = [&](std::string why, std::string detail = {}) {
        reasonOnly = detail.empty() ? why : detail;
        error = detail.empty() ? std::move(why) : why + ": " + detail;
        return false;
    };
    struct stat status;
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        // Renaming over them would be harmless, but a link or a device there
        // is someone's doing and the user should hear of it.
        if (S_ISLNK(status.st_mode)) {
            return fail("the file is a symbolic link; it is not followed");
        }
        if (S_ISDIR(status.st_mode)) {
            return fail("cannot create the file", reason(EISDIR));
        }
        if (!S_ISREG(status.st_mode)) {
            return fail("not a regular file");
        }
    }
    std::string temporaryName;
    int cause = 0;
    int fd = createTemporary(folder, temporaryName, cause);
    if (fd < 0) {
        return fail("cannot create the file", reason(cause));
    }
    TemporaryFile temporary(folder, temporaryName);
    bool written = writeAll(fd, text.data(), text.size());
    int writeError = errno;
    // A full disk or a network file system may only say so when the file is closed.
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        return fail("cannot write the file", reason(written ? errno : writeError));
    }
    if (::renameat(folder, temporary.name().c_str(), folder, name.c_str()) != 0) {
        return fail("cannot create the file", reason(errno));
    }
    temporary.keep();
    return true;
}

ClassFileLocation definitionLocation(AbcFile& abc, TraitsInfo& definition) {
    MultinameText name = definitionName(abc, definition);
    return classFileLocation(name.namespaceText, name.nameText);
}

}  // namespace

std::string classFilePath(TraitClassInfo& trait) {
    if (!trait.owner) {
        return classFileLocation("", "").fileName;
    }
    return definitionFilePath(*trait.owner, trait);
}

std::string definitionFilePath(AbcFile& abc, TraitsInfo& definition) {
    ClassFileLocation location = definitionLocation(abc, definition);
    std::string path;
    for (const std::string& folder : location.folders) {
        path += folder + "/";
    }
    return path + location.fileName;
}

SaveResult saveClass(ClassPrinter& printer, const std::string& folder, TraitClassInfo& trait) {
    if (!trait.owner) {
        SaveResult result;
        result.error = result.reason = "the class belongs to no file";
        return result;
    }
    return saveDefinition(printer, folder, *trait.owner, trait);
}

SaveResult saveDefinition(ClassPrinter& printer, const std::string& folder, AbcFile& abc, TraitsInfo& definition) {
    SaveResult result;
    auto [folders, fileName] = definitionLocation(abc, definition);
    std::string root = folder.empty() ? "." : folder;
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }

    std::string shownPath = root == "/" ? "" : root;
    std::size_t rootLength = shownPath.size();
    for (const std::string& segment : folders) {
        shownPath += "/" + segment;
    }
    result.path = shownPath + "/" + fileName;

    std::string text = writeLines(printer.printDefinition(abc, definition));

    if (!makeFolderWithParents(root, result.error, result.reason)) {
        return result;
    }
    UniqueFd current(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) {
        result.reason = reason(errno);
        result.error = "cannot open folder " + root + ": " + result.reason;
        return result;
    }
    // Level by level, each folder opened inside the one before: no path
    // longer than one name is handed to the system.
    std::size_t shownLength = rootLength;
    for (const std::string& segment : folders) {
        shownLength += 1 + segment.size();
        UniqueFd next = enterFolder(current.get(), segment, shownPath.substr(0, shownLength), result.error,
                                    result.reason);
        if (!next.valid()) {
            return result;
        }
        current = std::move(next);
    }
    result.ok = writeFile(current.get(), fileName, text, result.error, result.reason);
    return result;
}

}  // namespace tolvask
