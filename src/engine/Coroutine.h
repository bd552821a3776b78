#pragma once
// The coroutine library under one name: the browser build's libc++ still
// keeps it in std::experimental, every other library in std.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}  // namespace engine
#endif
