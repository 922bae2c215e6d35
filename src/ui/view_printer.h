// The source view's printer: prints one definition at a time on a thread of
// its own, with a class printer of its own, so that the window keeps running
// while a big class is decompiled. Only the newest request's text is ever
// handed back; an older print stops at its next method.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tolvask {
class AbcFile;
class ClassPrinter;
class SwfDocument;
struct TraitsInfo;
}  // namespace tolvask

namespace tolvask::ui {

class ViewPrinter : public QObject {
    Q_OBJECT
public:
    explicit ViewPrinter(QObject* parent = nullptr);
    // Stops the print under way at its next method and waits for the thread.
    ~ViewPrinter() override;
    ViewPrinter(const ViewPrinter&) = delete;
    ViewPrinter& operator=(const ViewPrinter&) = delete;

    // Prints the file of `definition`, which a script of `abc` in `document`
    // lists, and emits printed() with its text unless another request or
    // cancel() comes first. The document is kept alive until the thread is
    // done with it; nothing else may change it meanwhile.
    void print(std::shared_ptr<SwfDocument> document, AbcFile& abc, TraitsInfo& definition);
    // Drops the request under way: its text is never emitted, and the print
    // stops at its next method.
    void cancel();
    // cancel(), then waits until the thread reads no document (a method
    // being decompiled is finished first). For work on the window thread
    // that reads or changes the document.
    void cancelAndWait();
    // cancel(), and the thread lets go of the document and of what it
    // printed of it (when the document closes).
    void release();

    // True from print() until printed() or cancel().
    bool pending() const { return pending_; }

signals:
    // On the window thread: the text of the newest request, byte for byte as
    // the file is saved; empty when printing it failed.
    void printed(const std::string& text);

private:
    struct Request {
        std::uint64_t generation = 0;
        std::shared_ptr<SwfDocument> document;
        AbcFile* abc = nullptr;
        TraitsInfo* definition = nullptr;
    };

    void run();
    // Prints on the thread; false when the request was given up.
    bool printOne(const Request& request, std::string& text);
    void deliver(std::uint64_t generation, std::string text);

    // Touched by the window thread only.
    bool pending_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Under mutex_: the request waiting for the thread, and what the thread does.
    Request next_;
    bool hasNext_ = false;
    bool busy_ = false;
    bool releaseRequested_ = false;
    bool stopping_ = false;
    // The newest request; read by the thread between methods.
    std::atomic<std::uint64_t> generation_{0};

    // The thread's own: the document it prints and its printer.
    std::shared_ptr<SwfDocument> document_;
    std::unique_ptr<ClassPrinter> printer_;

    std::thread thread_;
};

}  // namespace tolvask::ui
