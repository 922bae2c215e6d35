#include "export/parallel_save.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "names/obfuscated_names.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// What the threads of one run share: the next definition to hand out, and
// the results not yet told.
class SaveRun {
public:
    SaveRun(SwfDocument& document, const std::vector<DefinitionToSave>& definitions, const ParallelSaveOptions& options)
        : document_(document), definitions_(definitions), options_(options), results_(definitions.size()) {}

    // One thread's share: definitions until none is left or the run stops.
    void work() {
        ClassPrinter printer(document_);
        if (options_.printerMade) {
            options_.printerMade(printer);
        }
        while (auto index = next()) {
            SaveResult result = saveOne(printer, *index);
            std::lock_guard lock(mutex_);
            results_[*index] = std::move(result);
            resultReady_.notify_one();
        }
        std::lock_guard lock(mutex_);
        ++threadsDone_;
        resultReady_.notify_one();
    }

    // On the calling thread: every definition on its own, told as it is saved.
    std::size_t runHere() {
        ClassPrinter printer(document_);
        if (options_.printerMade) {
            options_.printerMade(printer);
        }
        std::size_t done = 0;
        while (auto index = next()) {
            SaveResult result = saveOne(printer, *index);
            tell(*index, result);
            ++done;
        }
        return done;
    }

    // On the calling thread while `threads` threads work: the results in the
    // order of the list. A definition without a result once every thread is
    // done was never begun, and neither was any after it.
    std::size_t tellInOrder(unsigned threads) {
        std::size_t told = 0;
        for (; told < results_.size(); ++told) {
            std::optional<SaveResult> result;
            {
                std::unique_lock lock(mutex_);
                resultReady_.wait(lock, [&] { return results_[told].has_value() || threadsDone_ == threads; });
                if (!results_[told]) {
                    break;
                }
                result.swap(results_[told]);
            }
            tell(told, *result);
        }
        return told;
    }

private:
    std::optional<std::size_t> next() {
        std::lock_guard lock(handOut_);
        if (stopped_ || nextIndex_ >= definitions_.size() ||
            (options_.abort && options_.abort->load(std::memory_order_relaxed))) {
            stopped_ = true;
            return std::nullopt;
        }
        // The question is asked under the lock: the answers come in order, and
        // once one says stop no other definition is begun.
        if (options_.beginning && !options_.beginning(nextIndex_)) {
            stopped_ = true;
            return std::nullopt;
        }
        return nextIndex_++;
    }

    SaveResult saveOne(ClassPrinter& printer, std::size_t index) {
        const DefinitionToSave& item = definitions_[index];
        SaveResult result = saveDefinition(printer, options_.folder, *item.abc, *item.definition);
        // Each file is written once: its lines need not stay in memory.
        printer.forget(*item.definition);
        return result;
    }

    void tell(std::size_t index, SaveResult& result) {
        if (options_.saved) {
            options_.saved(index, result);
        }
    }

    SwfDocument& document_;
    const std::vector<DefinitionToSave>& definitions_;
    const ParallelSaveOptions& options_;

    std::mutex handOut_;
    std::size_t nextIndex_ = 0;
    bool stopped_ = false;

    std::mutex mutex_;
    std::condition_variable resultReady_;
    std::vector<std::optional<SaveResult>> results_;
    unsigned threadsDone_ = 0;
};

// Joins on destruction, so that no thread outlives what it works on.
class JoiningThread {
public:
    template <typename Work>
    explicit JoiningThread(Work&& work) : thread_(std::forward<Work>(work)) {}
    JoiningThread(JoiningThread&&) = default;
    JoiningThread& operator=(JoiningThread&&) = delete;
    ~JoiningThread() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::thread thread_;
};

void prepareAbc(AbcFile& abc) {
    abc.findMethodBody(0);
    abc.findQName({}, {});
    renameUnreadableNames(abc);
}

}  // namespace

unsigned defaultJobCount() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

void prepareForPrinting(SwfDocument& document) {
    // Nested documents are walked with a list, not by recursion: a hostile
    // file may nest them as deep as its limits allow.
    std::vector<SwfDocument*> pending{&document};
    while (!pending.empty()) {
        SwfDocument* current = pending.back();
        pending.pop_back();
        if (!current->swfFile) {
            continue;
        }
        for (const auto& abc : current->swfFile->abcFiles) {
            prepareAbc(*abc);
        }
        for (const auto& nested : current->swfFile->nestedDocuments) {
            pending.push_back(nested.get());
        }
    }
}

std::size_t saveDefinitions(SwfDocument& document, const std::vector<DefinitionToSave>& definitions,
                            const ParallelSaveOptions& options) {
    prepareForPrinting(document);
    SaveRun run(document, definitions, options);
    unsigned jobs = options.jobs == 0 ? defaultJobCount() : options.jobs;
    if (jobs > definitions.size()) {
        jobs = static_cast<unsigned>(std::max<std::size_t>(definitions.size(), 1));
    }
    if (jobs == 1) {
        return run.runHere();
    }
    std::vector<JoiningThread> threads;
    threads.reserve(jobs);
    for (unsigned i = 0; i < jobs; ++i) {
        try {
            threads.emplace_back([&run] { run.work(); });
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: the ones made do the work
        }
    }
    if (threads.empty()) {
        return run.runHere();
    }
    return run.tellInOrder(static_cast<unsigned>(threads.size()));
}

}  // namespace tolvask
