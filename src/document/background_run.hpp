#pragma once

#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quarvelix {

// The worker thread of a study dialog or of the project document's calculation, with its cancel
// flag. Its owner declares it as its last member, so it is destroyed first: the thread is
// stopped and joined while everything the work reports to still exists.
class BackgroundRun {
public:
    BackgroundRun() = default;
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;
    ~BackgroundRun() {
        cancel();
        worker_.reset(); // joins
    }

    // Runs `work` on a new thread; the work looks at cancel_flag() between its steps.
    void start(std::function<void()> work) {
        cancel_flag_ = false;
        worker_ = std::make_unique<std::jthread>(std::move(work));
    }
    void cancel() { cancel_flag_ = true; }
    // Cancels the work and joins its thread; what it reports afterwards arrives as queued.
    void stop() {
        cancel();
        worker_.reset();
    }
    const std::atomic<bool>* cancel_flag() const { return &cancel_flag_; }
    bool running() const { return worker_ != nullptr; }
    // On the window's thread, once the work has reported its end.
    void finished() { worker_.reset(); }
    // Lets the window handle its events until the end has been reported (tests).
    void wait_until_done() const {
        while (running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

private:
    std::atomic<bool> cancel_flag_{false};
    std::unique_ptr<std::jthread> worker_;
};

} // namespace quarvelix
