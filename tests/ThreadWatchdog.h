#pragma once
// Ends the test process with a failure when a step on real threads does not finish in time. Threads stuck
// waiting on each other's condition variables are invisible to the thread sanitizer and would otherwise
// hold the test until ctest's timeout; the message names the step that hung.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testkit {

class ThreadWatchdog {
public:
    // Each step has this long, from the moment it is named.
    explicit ThreadWatchdog(std::chrono::seconds perStep = std::chrono::seconds(10))
        : perStep_(perStep), due_(std::chrono::steady_clock::now() + perStep), watcher_([this] { Watch(); }) {}

    ~ThreadWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }

    ThreadWatchdog(const ThreadWatchdog&) = delete;
    ThreadWatchdog& operator=(const ThreadWatchdog&) = delete;

    // What runs from now on; its time starts now.
    void Step(std::string what) {
        std::lock_guard lock(mutex_);
        step_ = std::move(what);
        due_ = std::chrono::steady_clock::now() + perStep_;
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            if (changed_.wait_until(lock, due_, [this] { return done_; })) return;
            if (std::chrono::steady_clock::now() < due_) continue; // a new step moved the moment on
            std::fprintf(stderr, "watchdog: \"%s\" did not finish within %lld s: threads are stuck waiting\n",
                         step_.c_str(), static_cast<long long>(perStep_.count()));
            std::fflush(stderr);
            // the stuck threads cannot be unwound: the whole test process fails
            std::_Exit(EXIT_FAILURE);
        }
    }

    const std::chrono::seconds perStep_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point due_;
    std::string step_ = "the test";
    bool done_ = false;
    std::thread watcher_;
};

} // namespace testkit
