// Watches the user's "\Control Panel" registry key and reports every change
// on the main thread, so bursts of changes can be collected into one refresh.
#pragma once

#include <functional>

#include "platform/win32/thread.h"

class TACFRegMonThread : public TTickThread {
 public:
  // onChange runs on the main thread (synchronised) after each notification.
  explicit TACFRegMonThread(std::function<void()> onChange, const wchar_t* subkey = L"Control Panel")
      : onChange_(std::move(onChange)), subkey_(subkey) {}

 protected:
  void Execute() override;

 private:
  std::function<void()> onChange_;
  const wchar_t* subkey_;
};
