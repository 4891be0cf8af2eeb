// Every function the system calls back (window procedures, timer dispatch,
// hook procedures, enumeration callbacks) runs its body through Guarded. An
// exception must never reach the system's frames: the 32-bit build unwinds
// with tables that cannot pass through them and would end the program with
// the user's cursors still replaced. The fallback gives the system its
// default answer instead, and the trace (when on) names the function that
// caught it.
#pragma once

#include <source_location>

#include "platform/trace.h"

template <class Body, class Fallback>
auto Guarded(Body&& body, Fallback&& fallback,
             const std::source_location& at = std::source_location::current()) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    Trace(TTraceKind::CallbackException, static_cast<std::int32_t>(at.line()), 0, 0, at.function_name());
    try {
      return fallback();
    } catch (...) {
      return decltype(body())();
    }
  }
}
