// A single aligned word shared between threads without a lock, which a
// record can still copy and reset by assignment (std::atomic alone cannot).
// Loads and stores are sequentially consistent unless the caller says less.
#pragma once

#include <atomic>

template <class T>
struct TShared : std::atomic<T> {
  static_assert(std::atomic<T>::is_always_lock_free);
  using std::atomic<T>::operator=;
  constexpr TShared() noexcept : std::atomic<T>(T{}) {}
  constexpr TShared(T v) noexcept : std::atomic<T>(v) {}
  TShared(const TShared& o) noexcept : std::atomic<T>(o.load()) {}
  TShared& operator=(const TShared& o) noexcept {
    this->store(o.load());
    return *this;
  }
};

// A template, so that a plain value compared with a shared word converts the
// word rather than making the comparison ambiguous.
template <class T>
bool operator==(const TShared<T>& a, const TShared<T>& b) {
  return a.load() == b.load();
}
