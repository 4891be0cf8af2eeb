// The notification-area icon: shown, hidden, and put back when the shell
// restarts (Explorer broadcasts "TaskbarCreated").
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

class TTrayIcon {
 public:
  TTrayIcon() = default;
  ~TTrayIcon();
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // The window that receives callbackMessage with the mouse message in lParam.
  void Attach(HWND owner, UINT callbackMessage, HICON icon);
  void SetHint(const std::wstring& hint);
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  // A balloon from the icon with a warning sign; false when the icon is not
  // shown or the shell refused. Texts longer than the shell takes are cut.
  bool ShowBalloon(const std::wstring& title, const std::wstring& text);
  // Called on "TaskbarCreated": the new shell has forgotten the icon.
  void ShellRestarted();

  static UINT TaskbarCreatedMessage();

 private:
  NOTIFYICONDATAW Data(UINT flags) const;

  HWND owner_ = nullptr;
  UINT callback_ = 0;
  HICON icon_ = nullptr;
  std::wstring hint_;
  bool visible_ = false;
};
