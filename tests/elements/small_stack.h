// Runs a piece of code on a thread with a small stack, to show it builds no record on the stack.
#pragma once

#include <link.h>
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace zyfon::test {

// 128 KB: far below a family record, ample for the code that resets one.
inline constexpr std::size_t kSmallStack = 128 * 1024;

// The static thread-local storage of the program and its libraries, which the C library places
// at the top of every thread's stack (the engine keeps its per-thread caches there).
inline std::size_t staticThreadStorage() {
    std::size_t total = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& header = info->dlpi_phdr[i];
                if (header.p_type == PT_TLS) {
                    *static_cast<std::size_t*>(data) += header.p_memsz + header.p_align;
                }
            }
            return 0;
        },
        &total);
    return total;
}

// Runs `work` on a thread whose stack holds kSmallStack bytes beside the thread-local storage and
// waits for it; true when the thread could be started and finished.
inline bool runOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kSmallStack + staticThreadStorage());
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
