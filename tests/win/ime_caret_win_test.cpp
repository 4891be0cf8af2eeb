// The IME caret window and its tracker with real user32 and imm32: a text
// field of this process has the focus, so the tracker reads a real caret and
// the caret blink time it changes is the one this process sees (under Wine
// it is per process). Also the queries' time-out against a hung window, and
// the blink time after each way the program ends.
#include <gtest/gtest.h>
#include <windows.h>
#include <imm.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <optional>
#include <thread>

#include "overlays/ime_caret_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/ime.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "shell/main_form.h"
#include "win_test_util.h"

namespace {

constexpr TColor kImeColor = 0x0000FF, kNonColor = 0x00FF00;

bool PumpUntil(DWORD ms, const std::function<bool()>& done) {
  const DWORD end = GetTickCount() + ms;
  while (!done()) {
    if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
    PumpFor(20);
  }
  return true;
}

// What the tracker reads for a window: conversion mode and open status.
bool ImeReportsOpen(HWND w) {
  const plat::Wnd ime = plat::DefaultImeWindow(reinterpret_cast<plat::Wnd>(w));
  return plat::ImeControl(ime, imcGetConversionMode).value_or(0) != 0 &&
         plat::ImeControl(ime, imcGetOpenStatus).value_or(0) != 0;
}

std::int32_t SystemBlinkTime() { return static_cast<std::int32_t>(GetCaretBlinkTime()); }

// A frame with a text field and a button, in front and with the field focused.
class TextField {
 public:
  TextField() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(inst, L"MovalyTestImeFrame", &wc)) {
      wc = WNDCLASSEXW{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = inst;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = L"MovalyTestImeFrame";
      RegisterClassExW(&wc);
    }
    frame = CreateWindowExW(0, L"MovalyTestImeFrame", L"ime field", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400,
                            200, nullptr, nullptr, inst, nullptr);
    edit = CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 300, 30, frame, nullptr,
                           inst, nullptr);
    button = CreateWindowExW(0, L"BUTTON", L"ok", WS_CHILD | WS_VISIBLE, 20, 100, 80, 30, frame, nullptr, inst,
                             nullptr);
    Focus();
  }
  void Focus() {
    SetForegroundWindow(frame);
    SetFocus(edit);
    PumpFor(100);
  }
  ~TextField() { DestroyWindow(frame); }
  // The caret on the screen, as the field itself sees it.
  RECT Caret() const {
    GUITHREADINFO g{};
    g.cbSize = sizeof g;
    GetGUIThreadInfo(GetCurrentThreadId(), &g);
    MapWindowPoints(g.hwndCaret, nullptr, reinterpret_cast<POINT*>(&g.rcCaret), 2);
    return g.rcCaret;
  }
  HWND frame, edit, button;
};

class ImeCaretWin : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Setting;
    Setting = DefaultSetting();
    Setting.ImeCaret = true;
    Setting.ImeCaretNon = true;
    Setting.ImeColor = kImeColor;
    Setting.ImeColorNon = kNonColor;
    blink_ = SystemBlinkTime();
    ASSERT_GT(blink_, 0);
    CaretBlinkTime = blink_;
    CaretBlinkNow = blink_;
  }
  void TearDown() override {
    FreeImeCaretForm();
    SetCaretBlinkTime(static_cast<UINT>(blink_));
    Setting = saved_;
  }
  // Invisible means both: opacity 0 and hidden (see ImeCaretUpdate).
  bool Shown() const {
    if (!MV_ImeCaretF) return false;
    const bool opaque = MV_ImeCaretF->AlphaBlendValue() == 255, visible = MV_ImeCaretF->Visible();
    EXPECT_EQ(opaque, visible) << "opacity and visibility disagree";
    return opaque && visible;
  }
  bool WaitShown(bool shown, DWORD ms = 2000) {
    return PumpUntil(ms, [&] { return Shown() == shown; });
  }

  TACFSetting saved_;
  std::int32_t blink_ = 0;
};

TEST_F(ImeCaretWin, WindowIsClickThroughTopMostAndHiddenAtStart) {
  Setting.ImeCaret = false;
  CreateImeCaretForm();
  ASSERT_NE(MV_ImeCaretF, nullptr);
  TMV_ImeCaretF* first = MV_ImeCaretF;
  CreateImeCaretForm();
  EXPECT_EQ(MV_ImeCaretF, first);
  HWND wnd = MV_ImeCaretF->Handle();
  EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_DISABLED);
  const LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  for (LONG_PTR bit : std::initializer_list<LONG_PTR>{WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT, WS_EX_LAYERED,
                                                         WS_EX_NOACTIVATE})
    EXPECT_TRUE(ex & bit) << std::hex << bit;
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_EQ(MV_ImeCaretF->AlphaBlendValue(), 0);
  PumpFor(300);
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_EQ(MV_ImeCaretF->AlphaBlendValue(), 0);
  EXPECT_EQ(SystemBlinkTime(), blink_);
}

TEST_F(ImeCaretWin, CoversTheFieldsCaretBlinksAndGoesWithTheFocus) {
  TextField field;
  const RECT caret = field.Caret();
  ASSERT_GT(caret.bottom - caret.top, 1) << "the field has no caret";
  CreateImeCaretForm();
  ASSERT_TRUE(WaitShown(true)) << "no rectangle over the caret";
  const RECT r = MV_ImeCaretF->BoundsRect();
  const int w = caret.right - caret.left;
  EXPECT_EQ(r.left, caret.left);
  EXPECT_EQ(r.top, caret.top);
  EXPECT_EQ(r.right - r.left, w == 1 || w > Setting.ImeCaretMaxLen ? 4 : w);
  EXPECT_EQ(r.bottom - r.top, caret.bottom - caret.top);
  // Under Wine the thread's input context, once opened by another test,
  // reads as open for good: the colour follows whatever the IME window says.
  const bool open = ImeReportsOpen(field.edit);
  EXPECT_EQ(ImeOpen, open);
  EXPECT_EQ(MV_ImeCaretF->Color(), static_cast<COLORREF>(open ? kImeColor : kNonColor));
  // The caret itself holds still while the rectangle blinks for it.
  EXPECT_EQ(GetCaretBlinkTime(), INFINITE);
  EXPECT_EQ(CaretBlinkNow, -1);
  ASSERT_TRUE(WaitShown(false)) << "the rectangle does not blink";
  ASSERT_TRUE(WaitShown(true)) << "the rectangle does not come back";

  SetFocus(field.button);
  EXPECT_TRUE(PumpUntil(1000, [&] { return SystemBlinkTime() == blink_ && !Shown(); }))
      << "blink time " << SystemBlinkTime() << ", shown " << Shown();
  PumpFor(600);
  EXPECT_FALSE(Shown()) << "the rectangle came back without a caret";
  const unsigned updates = MV_ImeCaretF->Updates();
  PumpFor(500);
  EXPECT_EQ(MV_ImeCaretF->Updates(), updates) << "the window is touched while nothing changes";
}

TEST_F(ImeCaretWin, ImeCaretOffDrawsNothingAndLeavesTheBlinkTime) {
  Setting.ImeCaret = false;
  TextField field;
  CreateImeCaretForm();
  PumpFor(700);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(SystemBlinkTime(), blink_);
}

TEST_F(ImeCaretWin, FreeingTheWindowRestoresTheBlinkTime) {
  TextField field;
  CreateImeCaretForm();
  ASSERT_TRUE(PumpUntil(2000, [] { return GetCaretBlinkTime() == INFINITE; }));
  FreeImeCaretForm();
  EXPECT_EQ(MV_ImeCaretF, nullptr);
  EXPECT_EQ(SystemBlinkTime(), blink_);
  EXPECT_EQ(CaretBlinkNow, blink_);
  PumpFor(300);
  EXPECT_EQ(SystemBlinkTime(), blink_) << "the tracker still runs";
}

// Japanese input switched on in the field's own input context. The tracker
// believes the default IME window: where it reports open input (Wine answers
// conversion mode 1 and open status 1 for a window of this process whatever
// the context says), ImeOpen is published and the caret takes the IME colour.
TEST_F(ImeCaretWin, ImeOpenFollowsTheDefaultImeWindow) {
  Setting.ImeCaretNon = false;
  Setting.ImeMark = true;
  TextField field;
  HIMC imc = ImmGetContext(field.edit);
  if (imc) {
    ImmSetOpenStatus(imc, TRUE);
    ImmSetConversionStatus(imc, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, IME_SMODE_NONE);
    ImmReleaseContext(field.edit, imc);
  }
  const bool open = ImeReportsOpen(field.edit);
  GTEST_LOG_(INFO) << "the default IME window reports " << (open ? "open input" : "no open input");
  CreateImeCaretForm();
  PumpFor(500);
  EXPECT_EQ(ImeOpen, open);
  if (!open) {
    EXPECT_FALSE(Shown());
    return;
  }
  ASSERT_TRUE(WaitShown(true));
  EXPECT_EQ(MV_ImeCaretF->Color(), static_cast<COLORREF>(kImeColor));
  // Only the marks asked for: ImeOpen still follows, nothing is drawn.
  Setting.ImeCaret = false;
  PublishTrackerSetting();  // as the settings window's change does
  EXPECT_TRUE(WaitShown(false));
  PumpFor(300);
  EXPECT_TRUE(ImeOpen);
  EXPECT_EQ(SystemBlinkTime(), blink_);
}

// A window whose thread hangs: the IME query gives up instead of waiting
// for it, and says it got no answer rather than "off".
TEST(ImeQueriesWin, HungWindowDoesNotHoldTheQuery) {
  std::atomic<HWND> wnd{nullptr};
  std::atomic<bool> woke{false};
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread hung([&] {
    wnd = CreateWindowExW(0, L"STATIC", L"hung", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetEvent(ready);
    Sleep(3000);  // answers nothing meanwhile
    woke = true;
    DestroyWindow(wnd);
  });
  WaitForSingleObject(ready, INFINITE);
  const std::optional<std::intptr_t> answer = plat::ImeControl(reinterpret_cast<plat::Wnd>(wnd.load()), 1);
  const bool returnedWhileHung = !woke;
  hung.join();
  CloseHandle(ready);
  EXPECT_FALSE(answer.has_value()) << "a busy window read as answering " << answer.value_or(0);
  EXPECT_TRUE(returnedWhileHung);
  EXPECT_EQ(plat::ImeControl(0, 1), std::optional<std::intptr_t>(0));
  // Gone is not busy: nothing will ever answer.
  EXPECT_EQ(plat::ImeControl(reinterpret_cast<plat::Wnd>(wnd.load()), 1), std::optional<std::intptr_t>(0));
}

// The blink time is the user's again after every way the program ends that
// can run inside this process, and while the session is locked.
TEST(ImeCaretShutDownWin, BlinkTimeRestoredOnEveryWayOut) {
  const std::int32_t blink = SystemBlinkTime();
  ASSERT_GT(blink, 0);
  enum Way { Hotkey, Close, Lock };
  for (Way way : {Hotkey, Close, Lock}) {
    SCOPED_TRACE(way == Hotkey ? "emergency hotkey" : way == Close ? "polite close" : "session lock");
    ScratchDir dir(L"\u30AD\u30E3\u30EC\u30C3\u30C8");
    IniFileName = dir.File(L"Movaly.ini");
    CursorWidth = GetSystemMetrics(SM_CXCURSOR);
    TACFSetting s = DefaultSetting();
    s.TermHotKeyModi = MOD_CONTROL | MOD_ALT;
    s.TermHotKeyCode = 'Q';
    s.ImeCaret = true;
    s.ImeCaretNon = true;
    s.CurInterval = 10;
    ASSERT_TRUE(SaveSettingTo(s, IniFileName));
    const std::wstring savedTitle = Application.Title;
    Application.Title = L"MovalyTestInstance";
    {
      TextField field;
      TMV_MainF form;
      form.Create();
      ASSERT_FALSE(Application.Terminated());
      // Wine's tray window, which our icon brings up, may take the foreground.
      PumpFor(300);
      field.Focus();
      EXPECT_TRUE(PumpUntil(2000, [] { return GetCaretBlinkTime() == INFINITE; }));
      switch (way) {
        case Hotkey:
          SendMessageW(form.Handle(), WM_HOTKEY, TermHotKeyAtom, 0);
          break;
        case Close:
          PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
          Application.ProcessMessages();
          break;
        case Lock:
          SendMessageW(form.Handle(), WM_WTSSESSION_CHANGE, 7 /* WTS_SESSION_LOCK */, 0);
          EXPECT_TRUE(PumpUntil(1000, [&] { return SystemBlinkTime() == blink; }));
          PumpFor(300);
          EXPECT_EQ(SystemBlinkTime(), blink) << "held still again while locked";
          SendMessageW(form.Handle(), WM_WTSSESSION_CHANGE, 8 /* WTS_SESSION_UNLOCK */, 0);
          EXPECT_TRUE(PumpUntil(1000, [] { return GetCaretBlinkTime() == INFINITE; }))
              << "not back after unlock";
          Application.Terminate();
          break;
      }
      EXPECT_TRUE(Application.Terminated());
      form.Destroy();
      EXPECT_EQ(SystemBlinkTime(), blink);
      EXPECT_EQ(MV_ImeCaretF, nullptr);
    }
    PumpFor(50);
    Application.Initialize(GetModuleHandleW(nullptr));
    Application.Title = savedTitle;
    SetCaretBlinkTime(static_cast<UINT>(blink));
  }
}

}  // namespace
