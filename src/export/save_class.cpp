#include "export/save_class.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "export/safe_path.h"
#include "names/multiname_text.h"
#include "swf/fd.h"

namespace tolvask {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// Makes the folder the user chose and its missing parents. Symbolic links on
// the way are the user's own and are followed.
bool makeFolderWithParents(const std::string& folder, std::string& error) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make folder " + prefix + ": " + reason(errno);
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Opens (and first makes, when missing) the folder `name` inside `parent`.
// A symbolic link there is not followed: it may point out of the output folder.
UniqueFd enterFolder(int parent, const std::string& name, const std::string& shownPath, std::string& error) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot make folder " + shownPath + ": " + reason(errno);
        return UniqueFd();
    }
    UniqueFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
        int cause = errno;
        struct stat status;
        if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
            error = shownPath + " is a symbolic link; it is not followed";
        } else {
            error = "cannot open folder " + shownPath + ": " + reason(cause);
        }
    }
    return folder;
}

// Replaces the file `name` in `folder` with `text`.
bool writeFile(int folder, const std::string& name, const std::string& text, std::string& error) {
    // O_NONBLOCK: a FIFO left in the folder fails at once instead of waiting
    // for a reader; it has no effect on a regular file.
    int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        int cause = errno;
        struct stat status;
        bool exists = ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && S_ISLNK(status.st_mode)) {
            error = "the file is a symbolic link; it is not followed";
        } else if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
            error = "not a regular file";
        } else {
            error = "cannot create the file: " + reason(cause);
        }
        return false;
    }
    struct stat status;
    bool ok = true;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "not a regular file";
        ok = false;
    } else if (!writeAll(fd, text.data(), text.size())) {
        error = "cannot write the file: " + reason(errno);
        ok = false;
    }
    // A full disk or a network file system may only say so when the file is closed.
    if (::close(fd) != 0 && ok) {
        error = "cannot write the file: " + reason(errno);
        ok = false;
    }
    return ok;
}

struct ClassLocation {
    std::vector<std::string> folders;
    std::string fileName;
};

ClassLocation classLocation(TraitClassInfo& trait) {
    MultinameText name;
    const InstanceInfo* instance = trait.owner ? trait.owner->instanceAt(trait.classi) : nullptr;
    if (instance) {
        name = multinameText(*trait.owner, instance->name);
    }
    return {packageFolders(name.namespaceText), classFileName(name.nameText)};
}

}  // namespace

std::string classFilePath(TraitClassInfo& trait) {
    ClassLocation location = classLocation(trait);
    std::string path;
    for (const std::string& folder : location.folders) {
        path += folder + "/";
    }
    return path + location.fileName;
}

SaveResult saveClass(ClassPrinter& printer, const std::string& folder, TraitClassInfo& trait) {
    SaveResult result;
    auto [folders, fileName] = classLocation(trait);
    std::string root = folder.empty() ? "." : folder;
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }

    std::string shownPath = root == "/" ? "" : root;
    std::vector<std::string> shownFolders;
    for (const std::string& segment : folders) {
        shownPath += "/" + segment;
        shownFolders.push_back(shownPath);
    }
    result.path = shownPath + "/" + fileName;

    std::string text = writeLines(printer.printClass(trait));

    if (!makeFolderWithParents(root, result.error)) {
        return result;
    }
    UniqueFd current(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) {
        result.error = "cannot open folder " + root + ": " + reason(errno);
        return result;
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        UniqueFd next = enterFolder(current.get(), folders[i], shownFolders[i], result.error);
        if (!next.valid()) {
            return result;
        }
        current = std::move(next);
    }
    result.ok = writeFile(current.get(), fileName, text, result.error);
    return result;
}

}  // namespace tolvask
