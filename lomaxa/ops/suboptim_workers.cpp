// Threads kept for the suboptimization's jobs: a walk shares its work out
// many times, and starting threads costs far more than waking them.
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "ops/suboptim_parts.h"

namespace lomaxa::suboptim::detail {

struct Workers::Slot {
    std::thread thread;
    std::mutex m;
    std::condition_variable cv;
    std::function<void(int)> task;  // set while the slot has a task to run or runs it
    int index = 0;
    bool busy = false;
    bool quit = false;
};

namespace {

// Every thread started for a job, and those waiting for the next one. The
// threads are ended when the program ends.
class Pool {
  public:
    static Pool& get() {
        static Pool pool;
        return pool;
    }

    // `count` threads for a job, started where too few wait.
    std::vector<Workers::Slot*> take(unsigned count) {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<Workers::Slot*> out;
        while (out.size() < count) {
            if (!idle_.empty()) {
                out.push_back(idle_.back());
                idle_.pop_back();
                continue;
            }
            auto slot = std::make_unique<Workers::Slot>();
            Workers::Slot* raw = slot.get();
            try {
                raw->thread = std::thread([raw] { serve(*raw); });
            } catch (...) {
                idle_.insert(idle_.end(), out.begin(), out.end());
                throw;
            }
            all_.push_back(std::move(slot));
            out.push_back(raw);
        }
        return out;
    }

    void giveBack(const std::vector<Workers::Slot*>& slots) {
        std::lock_guard<std::mutex> lock(m_);
        idle_.insert(idle_.end(), slots.begin(), slots.end());
    }

    ~Pool() {
        for (const auto& slot : all_) {
            {
                std::lock_guard<std::mutex> lock(slot->m);
                slot->quit = true;
            }
            slot->cv.notify_all();
            slot->thread.join();
        }
    }

  private:
    static void serve(Workers::Slot& s) {
        std::unique_lock<std::mutex> lock(s.m);
        for (;;) {
            s.cv.wait(lock, [&] { return s.quit || s.busy; });
            if (s.quit) {
                return;
            }
            const std::function<void(int)> task = std::move(s.task);
            lock.unlock();
            task(s.index);
            lock.lock();
            s.task = nullptr;
            s.busy = false;
            s.cv.notify_all();
        }
    }

    std::mutex m_;
    std::vector<std::unique_ptr<Workers::Slot>> all_;
    std::vector<Workers::Slot*> idle_;
};

}  // namespace

Workers::Workers(unsigned count, const std::function<void(int)>& task)
    : slots_(Pool::get().take(count)) {
    for (unsigned i = 0; i < count; ++i) {
        Slot& s = *slots_[i];
        {
            std::lock_guard<std::mutex> lock(s.m);
            s.task = task;
            s.index = static_cast<int>(i);
            s.busy = true;
        }
        s.cv.notify_all();
    }
}

void Workers::wait() {
    if (waited_) {
        return;
    }
    waited_ = true;
    for (Slot* s : slots_) {
        std::unique_lock<std::mutex> lock(s->m);
        s->cv.wait(lock, [&] { return !s->busy; });
    }
    Pool::get().giveBack(slots_);
}

Workers::~Workers() {
    if (!waited_ && std::uncaught_exceptions() > 0) {
        // The tasks may be waiting for work the caller will never do.
        std::terminate();
    }
    wait();
}

}  // namespace lomaxa::suboptim::detail
