#pragma once
// Work for another thread, where the platform has threads. The browser build has one thread
// only: there the work is done at once, and its result is ready when first looked at.

#include <exception>
#include <future>
#include <type_traits>
#include <utility>

namespace sg {

template <class Work>
[[nodiscard]] std::future<std::invoke_result_t<std::decay_t<Work>>> runInBackground(Work&& work) {
#ifdef __EMSCRIPTEN__
    using Result = std::invoke_result_t<std::decay_t<Work>>;
    std::promise<Result> promise;
    try {
        promise.set_value(work());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
#else
    return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace sg
