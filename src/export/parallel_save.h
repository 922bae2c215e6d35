// Saving many definitions of one document on several threads: each thread
// prints with a printer of its own, the files and their bytes are those of a
// run on one thread, and the results come back in the order of the list.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "export/save_class.h"

namespace tolvask {

class AbcFile;
class ClassPrinter;
class SwfDocument;
struct TraitsInfo;

// One file to write: a definition a script of `abc` lists, saved as by saveDefinition.
struct DefinitionToSave {
    AbcFile* abc = nullptr;
    TraitsInfo* definition = nullptr;
};

// One thread per core the system reports, at least one.
unsigned defaultJobCount();

// Builds, before printers share the document, what printing would otherwise
// build on first use and write into the model: the lookups of each ABC block
// and the generated names of unreadable ones (see renameUnreadableNames), for
// the document and the documents nested in it. Once done, printing only reads
// the model. Doing it again changes nothing.
void prepareForPrinting(SwfDocument& document);

struct ParallelSaveOptions {
    std::string folder;
    // Threads that print; 0 for defaultJobCount(). With 1 the definitions are
    // printed on the calling thread, one after the other.
    unsigned jobs = 0;
    // Set from any thread: no definition is begun once it is seen; the ones
    // begun are finished and reported.
    const std::atomic<bool>* abort = nullptr;
    // Told each printer when it is made, on the thread that will use it
    // (to give its context a methodProgress).
    std::function<void(ClassPrinter&)> printerMade;
    // Asked, one call at a time and in the order of the list, before
    // definition `index` is begun: false begins nothing more. May block.
    std::function<bool(std::size_t index)> beginning;
    // Told on the calling thread, in the order of the list, the result of
    // each definition saved.
    std::function<void(std::size_t index, SaveResult& result)> saved;
};

// Saves the definitions with a pool of `options.jobs` threads, handed out one
// at a time in the order of the list; each printer forgets a definition's
// lines once it is written, so memory stays bounded. Returns how many were
// begun: all of them unless the run was stopped. Calls prepareForPrinting.
std::size_t saveDefinitions(SwfDocument& document, const std::vector<DefinitionToSave>& definitions,
                            const ParallelSaveOptions& options);

}  // namespace tolvask
