/*
 * Runs prints on one worker thread and hands the text back through the window thread's event
 * queue. Waiting requests share a single slot, so a newer one overwrites one not yet started. Each
 * print() and cancel() raises generation_, and a request whose number no longer matches is dropped
 * at the first check that sees it: before printing, between methods, before posting or on
 * delivery.
 */
#include "ui/view_printer.h"

#include <QMetaObject>
#include <exception>

#include "emitter/class_printer.h"
#include "structure/output_lines.h"
#include "swf/swf_document.h"

namespace tolvask::ui {
namespace {

// Thrown from between two methods of a print that a newer request replaced;
// the printer it leaves half-way is thrown away with it.
struct PrintGivenUp {};

}  // namespace

ViewPrinter::ViewPrinter(QObject* parent) : QObject(parent) {}

ViewPrinter::~ViewPrinter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++generation_;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        // The thread uses the mutex, the conditions and the printer, so it must end before these
        // members are destroyed.
        thread_.join();
    }
}

void ViewPrinter::print(std::shared_ptr<SwfDocument> document, AbcFile& abc, TraitsInfo& definition) {
    {
        std::lock_guard lock(mutex_);
        next_ = Request{++generation_, std::move(document), &abc, &definition};
        hasNext_ = true;
    }
    pending_ = true;
    // Started by the first print and kept for later ones. The request is already stored, so a new
    // thread finds it even if it misses the notify below.
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void ViewPrinter::cancel() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        next_ = Request{};
        hasNext_ = false;
    }
    pending_ = false;
}

void ViewPrinter::cancelAndWait() {
    cancel();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
}

void ViewPrinter::release() {
    cancel();
    {
        std::lock_guard lock(mutex_);
        releaseRequested_ = true;
    }
    wake_.notify_all();
}

void ViewPrinter::run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || hasNext_ || releaseRequested_; });
            if (releaseRequested_) {
                // The document may be the last reference: it is freed here,
                // off the window thread.
                releaseRequested_ = false;
                printer_.reset();
                document_.reset();
            }
            if (stopping_) {
                return;
            }
            // A release alone ends here; a print asked for right after it goes on in the same
            // pass.
            if (!hasNext_) {
                continue;
            }
            request = std::move(next_);
            next_ = Request{};
            hasNext_ = false;
            // Set under the lock that takes the request, so cancelAndWait() can't find the slot
            // empty and the thread idle while a print is about to start.
            busy_ = true;
        }
        std::string text;
        bool done = printOne(request, text);
        request.document.reset();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
        if (done && generation_ == request.generation) {
            auto shown = std::make_shared<std::string>(std::move(text));
            QMetaObject::invokeMethod(
                this, [this, generation = request.generation, shown] { deliver(generation, std::move(*shown)); },
                Qt::QueuedConnection);
        }
    }
}

bool ViewPrinter::printOne(const Request& request, std::string& text) {
    if (generation_ != request.generation) {
        return false;
    }
    std::uint64_t generation = request.generation;
    try {
        if (document_ != request.document || !printer_) {
            printer_.reset();
            document_ = request.document;
            printer_ = std::make_unique<ClassPrinter>(*document_);
        }
        printer_->context().methodProgress = [this, generation](const std::string&) {
            if (generation_ != generation) {
                throw PrintGivenUp{};
            }
        };
        text = writeLines(printer_->printDefinition(*request.abc, *request.definition));
        printer_->context().methodProgress = nullptr;
        return true;
    } catch (const PrintGivenUp&) {
        printer_.reset();
        return false;
    } catch (const std::exception&) {
        // Out of memory, most likely: the view shows nothing rather than the
        // program ending, and the next print starts from a fresh printer.
        printer_.reset();
        // Returning true still delivers the empty text, which ends pending(); false would leave it
        // true with no print under way.
        text.clear();
        return true;
    }
}

void ViewPrinter::deliver(std::uint64_t generation, std::string text) {
    // Checked again because requests can change while the text is queued: if print 5 is posted and
    // print() then makes 6, the text of 5 is dropped and pending_ stays true for 6.
    if (generation != generation_ || !pending_) {
        return;
    }
    pending_ = false;
    emit printed(text);
}

}  // namespace tolvask::ui
