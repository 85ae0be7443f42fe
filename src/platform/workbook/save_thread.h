#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace tarvik::workbook {

// Runs saves one after another on a thread of its own, started with the first, so that writing
// a large workbook never holds up the thread that fills it. Dropping it waits for the saves
// already posted.
class SaveThread {
  public:
    SaveThread() = default;
    SaveThread(const SaveThread&) = delete;
    SaveThread& operator=(const SaveThread&) = delete;
    ~SaveThread();

    // Queues `save`; the future gives its result, or the exception it threw, once it has run.
    template <typename Save>
    std::future<std::invoke_result_t<Save&>> post(Save save) {
        auto task =
            std::make_shared<std::packaged_task<std::invoke_result_t<Save&>()>>(std::move(save));
        auto result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

  private:
    void enqueue(std::function<void()> work);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarvik::workbook
