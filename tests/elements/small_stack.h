// Runs a piece of code on a thread with a small stack, to show it builds no record on the stack.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace zyfon::test {

// 128 KB: far below a family record, ample for the code that resets one.
inline constexpr std::size_t kSmallStack = 128 * 1024;

// Runs `work` on a thread whose stack holds kSmallStack bytes and waits for it; true when the
// thread could be started and finished.
inline bool runOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kSmallStack);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const bool started =
        pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}

}  // namespace zyfon::test
