#include "platform/win32/tray_icon.h"

#include <shellapi.h>

#include <algorithm>

TTrayIcon::~TTrayIcon() { SetVisible(false); }

void TTrayIcon::Attach(HWND owner, UINT callbackMessage, HICON icon) {
  owner_ = owner;
  callback_ = callbackMessage;
  icon_ = icon;
}

NOTIFYICONDATAW TTrayIcon::Data(UINT flags) const {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = owner_;
  d.uID = 1;
  d.uFlags = flags;
  d.uCallbackMessage = callback_;
  d.hIcon = icon_;
  const std::size_t n = std::min(hint_.size(), std::size(d.szTip) - 1);
  std::copy(hint_.begin(), hint_.begin() + static_cast<std::ptrdiff_t>(n), d.szTip);
  return d;
}

void TTrayIcon::SetHint(const std::wstring& hint) {
  hint_ = hint;
  if (visible_) {
    NOTIFYICONDATAW d = Data(NIF_TIP);
    Shell_NotifyIconW(NIM_MODIFY, &d);
  }
}

void TTrayIcon::SetVisible(bool visible) {
  if (visible == visible_ || !owner_) return;
  NOTIFYICONDATAW d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  Shell_NotifyIconW(visible ? NIM_ADD : NIM_DELETE, &d);
  visible_ = visible;
}

bool TTrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
  if (!visible_) return false;
  NOTIFYICONDATAW d = Data(NIF_INFO);
  const auto copy = [](const std::wstring& from, wchar_t* to, std::size_t cap) {
    const std::size_t n = std::min(from.size(), cap - 1);
    std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n), to);
    to[n] = L'\0';
  };
  copy(title, d.szInfoTitle, std::size(d.szInfoTitle));
  copy(text, d.szInfo, std::size(d.szInfo));
  d.dwInfoFlags = NIIF_WARNING;
  return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

void TTrayIcon::ShellRestarted() {
  if (!visible_) return;
  NOTIFYICONDATAW d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  Shell_NotifyIconW(NIM_ADD, &d);
}

UINT TTrayIcon::TaskbarCreatedMessage() {
  static const UINT msg = RegisterWindowMessageW(L"TaskbarCreated");
  return msg;
}
