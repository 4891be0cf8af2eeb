// Every function the system calls back (window procedures, timer dispatch,
// hook procedures, enumeration callbacks) runs its body through Guarded. An
// exception must never reach the system's frames: the 32-bit build unwinds
// with tables that cannot pass through them and would end the program with
// the user's cursors still replaced. The fallback gives the system its
// default answer instead.
#pragma once

template <class Body, class Fallback>
auto Guarded(Body&& body, Fallback&& fallback) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    try {
      return fallback();
    } catch (...) {
      return decltype(body())();
    }
  }
}
