// The small form layer the program is written against: an application object
// with its message loop, forms (windows with a virtual window procedure and
// layered opacity), main-thread timers, and the error type whose text start-up
// shows to the user.
#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/timers.h"

// An error meant for the user: its text goes into a message box.
class EMovalyError : public std::runtime_error {
 public:
  explicit EMovalyError(std::wstring text);
  const std::wstring& Text() const { return text_; }

 private:
  std::wstring text_;
};

std::wstring Utf8ToWide(const std::string& s);

class TForm;

class TApplication {
 public:
  void Initialize(HINSTANCE instance);
  HINSTANCE Instance() const { return instance_; }

  std::wstring Title;
  bool ShowMainForm = true;
  // How long a hint stays shown, in milliseconds, for the hints made from
  // now on; 0 leaves the system's time.
  int HintHidePause = 0;

  // Ends the message loop once the current message is handled.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Runs the message loop until Terminate.
  void Run();
  // Handles every message that is waiting, then returns.
  void ProcessMessages();

  // Modeless windows whose keyboard the loop handles as a dialog's: Tab,
  // arrows and mnemonics, after the form's own PreTranslateMessage.
  void AddDialogForm(TForm* form);
  void RemoveDialogForm(TForm* form);

  // The thread that owns the forms, the timers and the synchronised calls.
  DWORD MainThreadId() const { return mainThreadId_; }
  // A hidden message-only window that serves timers and synchronised calls.
  HWND UtilityWindow() const { return utility_; }

 private:
  HINSTANCE instance_ = nullptr;
  DWORD mainThreadId_ = 0;
  HWND utility_ = nullptr;
  bool terminated_ = false;
  bool Dispatched(MSG& msg);
};

extern TApplication Application;

struct TCreateParams {
  DWORD Style = WS_POPUP;
  DWORD ExStyle = 0;
  HWND Parent = nullptr;  // owner for a top-level window
  int X = 0, Y = 0, Width = 0, Height = 0;
  std::wstring Caption;
};

// A dialog's outer size for this client size, centred over its owner (or
// the screen when it has none).
void SizeAndCentreDialog(TCreateParams& p, int clientW, int clientH);

// A top-level window whose class name is the form's type name.
class TForm {
 public:
  explicit TForm(std::wstring className);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Creates the window; derived forms set its parameters in CreateParams.
  void CreateHandle();
  HWND Handle() const { return handle_; }
  const std::wstring& ClassName() const { return className_; }

  // Opacity 0..255; also makes the window layered.
  void SetAlphaBlendValue(BYTE alpha);
  BYTE AlphaBlendValue() const { return alpha_; }
  // Colour-key transparency, kept together with the opacity: pixels of the
  // key colour let what lies below through.
  void SetTransparentColor(bool on, COLORREF key);
  bool TransparentColor() const { return keyOn_; }
  COLORREF TransparentColorValue() const { return key_; }

  void SetBounds(int x, int y, int width, int height);
  RECT BoundsRect() const;
  void Show();
  void Hide();
  bool Visible() const;
  void Close();
  // The cursor the window shows over its client area; nullptr = the class's.
  void SetCursor(HCURSOR cursor) { cursor_ = cursor; }

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam);
  // A registered dialog form sees its keyboard messages first; true = handled.
  virtual bool PreTranslateMessage(MSG&) { return false; }
  // The window is gone (WM_NCDESTROY has run); the form may delete itself here.
  virtual void HandleDestroyed() {}

 private:
  friend class TApplication;
  static LRESULT CALLBACK StaticWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void ApplyLayered();

  std::wstring className_;
  HWND handle_ = nullptr;
  BYTE alpha_ = 255;
  bool keyOn_ = false;
  COLORREF key_ = 0;
  HCURSOR cursor_ = nullptr;
};

// Keeps a window inside the work area of its monitor: first no larger than
// the work area, then moved in from the top, left, bottom and right.
void KeepFormOnScreen(HWND wnd);

// Held while one of the program's hooks runs on the main thread. A hook
// that waits for the next hook in another program handles whatever other
// programs send to the thread meanwhile; a click sent then (as automation
// clicks a button) would run inside the hook call, and a button that opens
// a modal window would hold every application's pointer until it closed.
// Such a click is put off until the hook has returned.
class THookCallScope {
 public:
  THookCallScope();
  ~THookCallScope();
  THookCallScope(const THookCallScope&) = delete;
  THookCallScope& operator=(const THookCallScope&) = delete;
};

// Under Wine a thread's windows read their X input only while the thread
// waits for messages, or after 200 taken in a row: a chain of posted
// messages, as the slices of a long piece of work are, would hold every
// pointer move over the program's windows, and with them the whole
// desktop's pointer. A loop calls Waited() when it is about to wait and
// Between() after each message it found waiting; at most every 10 ms of
// such a chain Between() lets the input in with a wait that returns at once.
class TInputCadence {
 public:
  void Waited() { last_ = GetTickCount(); }
  void Between();
  static unsigned long long TakeIns;  // how many times it let the input in

 private:
  DWORD last_ = GetTickCount();
};

// A modal message loop: the owner disabled, the form shown with the focus on
// focus, dialog keys handled, until done() or a quit request (handed on to
// the outer loop). pre may take a message first. onEnd(quit) runs before
// the owner comes back and the form hides. False after a quit request.
bool RunModal(HWND form, HWND owner, HWND focus, const std::function<bool()>& done,
              const std::function<bool(const MSG&)>& pre, const std::function<void(bool quit)>& onEnd);

// A main-thread timer: Interval in ms, Enabled, Tag. Setting Interval or
// switching Enabled on restarts the count; Interval 0 never fires.
class TTimer {
 public:
  TTimer(unsigned interval, std::function<void()> onTimer);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Sets the interval and enables the timer, restarting its count even when
  // it was running with the same interval.
  void Start(unsigned ms);
  int Tag = 0;

  // Called by the utility window.
  static void Dispatch(UINT_PTR id);

 private:
  void Update();

  unsigned interval_;
  bool enabled_ = false;
  bool running_ = false;
  std::function<void()> onTimer_;
};

// Binds a form's timer to the id the portable engine knows it by, so the
// engine's timer calls reach it; nullptr unbinds. An unbound id does nothing.
void BindMainTimer(plat::MainTimer id, TTimer* timer);
