// The key-hide map window with real user32 and GDI+: clicks on the drawn keys
// and the panel's controls, what "登録", "キャンセル" and the close box leave in
// Setting.CursorKeyHideFlag, the colours on screen, 150 % with the work area
// and scrolling, and pictures of the window at 100 % and 150 %.
#include <gtest/gtest.h>
#include "platform/win32/gdiplus_api.h"

#include <cwchar>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/picture.h"
#include "settings/setting.h"
#include "ui/keyboard_form.h"

namespace {

COLORREF StateColour(int state) {
  const std::uint32_t c = KeyHideStateColours[state];
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The open window as the script sees it: the form, its panel's controls by
// their captions, and the keyboard's layout at the form's resolution.
struct TOpenWindow {
  HWND form = nullptr, panel = nullptr;
  TKeyMapLayout layout = KeyMapLayout(96);

  HWND Control(const wchar_t* cls, const wchar_t* caption) const {
    return FindWindowExW(panel, nullptr, cls, caption);
  }
  // Where a key area's point lands in the client area, scrolled or not.
  POINT ClientPoint(int x, int y) const {
    return {x - GetScrollPos(form, SB_HORZ), y - GetScrollPos(form, SB_VERT)};
  }
  void PressRelease(POINT down, POINT up) const {
    SendMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    SendMessageW(form, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
  }
  POINT Centre(int area) const {
    const TKeyRect& r = layout.Areas[area];
    return ClientPoint(r.Left + r.Width / 2, r.Top + r.Height / 2);
  }
  void Click(int area) const { PressRelease(Centre(area), Centre(area)); }
  void Press(const wchar_t* caption) const { SendMessageW(Control(L"Button", caption), BM_CLICK, 0, 0); }
  void Pick(int group) const { SendMessageW(Control(L"ComboBox", nullptr), CB_SETCURSEL, group, 0); }
  // The colour of a key: a point inside its outline, clear of its text.
  COLORREF Colour(int area, bool low = false) const {
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const TKeyRect& r = layout.Areas[area];
    const int inset = 2 * layout.PenWidth + 1;
    const POINT p = area == EnterArmArea ? Centre(area)
                                         : ClientPoint(r.Left + layout.CornerDiameter, low ? r.Bottom() - 1 - inset : r.Top + inset);
    HDC dc = GetDC(form);
    const COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(form, dc);
    return c;
  }
  // What the system sends when the window lands on a monitor at dpi.
  void MoveToDpi(int dpi) {
    RECT r{};
    GetWindowRect(form, &r);
    r.right = r.left + (r.right - r.left) * dpi / 96;
    r.bottom = r.top + (r.bottom - r.top) * dpi / 96;
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
    layout = KeyMapLayout(dpi);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  RECT WorkArea() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcWork;
  }
  // The client area as a PNG beside the test program, in shots\.
  void SaveShot(const wchar_t* name) const;
};

// Up to a minute: under emulation on a busy host the key map has taken over
// 10 s to show.
HWND WaitForForm() {
  for (int i = 0; i < 3000; ++i) {
    HWND f = FindWindowW(L"TMV_KeyboardF", nullptr);
    if (f && IsWindowVisible(f)) return f;
    Sleep(20);
  }
  return nullptr;
}

class KeyboardForm : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Setting.CursorKeyHideFlag;
    // Every code, on the keyboard or not, gets a state of its own.
    for (int vk = 0; vk < 256; ++vk) Setting.CursorKeyHideFlag[vk] = static_cast<std::uint8_t>(vk % 3);
    start_ = Setting.CursorKeyHideFlag;
  }
  void TearDown() override { Setting.CursorKeyHideFlag = saved_; }

  // Opens the window on this thread, as "詳細設定" does, while the script
  // acts on it from another; the script must close it.
  bool Run(const std::function<void(TOpenWindow&)>& script, HWND owner = nullptr) {
    std::thread driver([&] {
      TOpenWindow w;
      w.form = WaitForForm();
      if (!w.form) {
        ADD_FAILURE() << "the key map did not open";
        // Should it open after all, close it, or the modal call never returns.
        if (HWND late = WaitForForm()) PostMessageW(late, WM_CLOSE, 0, 0);
        return;
      }
      w.panel = FindWindowExW(w.form, nullptr, L"TMV_KeyboardPanel", nullptr);
      script(w);
      // A script stopped by a failed assertion leaves the window open.
      if (!::testing::Test::HasFatalFailure()) return;
      PostMessageW(w.form, WM_CLOSE, 0, 0);
    });
    const bool ok = ShowKeyboardForm(owner);
    driver.join();
    return ok;
  }

  // Entries that differ from the ones the test started with.
  int Changed() const {
    int n = 0;
    for (int vk = 0; vk < 256; ++vk) n += Setting.CursorKeyHideFlag[vk] != start_[vk];
    return n;
  }

  TKeyHideFlags saved_{}, start_{};
};

constexpr int kQ = 40, kW = 41;                 // VK 0x51 and 0x57, both 0 (hide) at start
constexpr std::uint8_t kVkQ = 0x51, kVkW = 0x57;

TEST_F(KeyboardForm, ClicksCycleAKeyAndItsEntryAtOnceAndOKKeepsThem) {
  const bool ok = Run([&](TOpenWindow& w) {
    EXPECT_EQ(w.Colour(kQ), StateColour(khHide));
    w.Click(kQ);
    EXPECT_EQ(Setting.CursorKeyHideFlag[kVkQ], khShow);
    EXPECT_EQ(w.Colour(kQ), StateColour(khShow));
    w.Click(kQ);
    EXPECT_EQ(w.Colour(kQ), StateColour(khNone));
    w.Click(kQ);
    EXPECT_EQ(w.Colour(kQ), StateColour(khHide));
    EXPECT_EQ(Changed(), 0);
    // Between keys, and a press that leaves the key before the release.
    const TKeyRect& f4 = w.layout.Areas[5];
    const POINT gap = w.ClientPoint(f4.Right() + 10, f4.Top + 5);
    w.PressRelease(gap, gap);
    w.PressRelease(w.Centre(kQ), w.Centre(kW));
    EXPECT_EQ(Changed(), 0);
    w.Click(kW);
    w.Press(L"登録");
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Setting.CursorKeyHideFlag[kVkW], khShow);
  EXPECT_EQ(Changed(), 1);
}

TEST_F(KeyboardForm, TheEnterArmRedrawsTheWholeLAndTheKeypadEnterDecidesTheEntry) {
  ASSERT_EQ(start_[0x0D], khShow);
  Run([&](TOpenWindow& w) {
    EXPECT_EQ(w.Colour(MainEnterKey), StateColour(khShow));
    EXPECT_EQ(w.Colour(EnterArmArea), StateColour(khShow));
    w.Click(EnterArmArea);
    EXPECT_EQ(w.Colour(EnterArmArea), StateColour(khNone));
    EXPECT_EQ(w.Colour(MainEnterKey), StateColour(khNone));
    EXPECT_EQ(w.Colour(MainEnterKey, true), StateColour(khNone));
    EXPECT_EQ(w.Colour(PadEnterKey), StateColour(khShow));
    EXPECT_EQ(Setting.CursorKeyHideFlag[0x0D], khShow);  // the keypad's Enter is stored last
    w.Click(PadEnterKey);
    w.Click(PadEnterKey);
    EXPECT_EQ(Setting.CursorKeyHideFlag[0x0D], khHide);
    w.Click(MainEnterKey);
    w.Click(MainEnterKey);  // main Enter shows, keypad Enter hides
    EXPECT_EQ(w.Colour(MainEnterKey), StateColour(khShow));
    EXPECT_EQ(Setting.CursorKeyHideFlag[0x0D], khHide);
    w.Press(L"登録");
  });
  // Reopened, both Enter keys show what was stored.
  Run([&](TOpenWindow& w) {
    EXPECT_EQ(w.Colour(MainEnterKey), StateColour(khHide));
    EXPECT_EQ(w.Colour(EnterArmArea), StateColour(khHide));
    EXPECT_EQ(w.Colour(PadEnterKey), StateColour(khHide));
    w.Press(L"キャンセル");
  });
}

TEST_F(KeyboardForm, GroupsChangeLiveAndCancelRestoresEveryByte) {
  const bool ok = Run([&](TOpenWindow& w) {
    // All keys and "消すキーに" are chosen at start.
    w.Press(L"変更する");
    for (const TKeyDef& d : KeyDefs) EXPECT_EQ(Setting.CursorKeyHideFlag[d.Vk], khHide) << "vk " << int(d.Vk);
    EXPECT_EQ(w.Colour(PadEnterKey), StateColour(khHide));
    w.Click(kQ);
    w.Click(EnterArmArea);
    w.Pick(3);  // "修飾キー(Win、Shift、Ctrl、Alt)を"
    w.Press(L"表示するキーに");
    w.Press(L"変更する");
    for (std::uint8_t vk : {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5B, 0x5C})
      EXPECT_EQ(Setting.CursorKeyHideFlag[vk], khShow) << "vk " << int(vk);
    EXPECT_EQ(Setting.CursorKeyHideFlag[0x5D], khHide);  // App
    EXPECT_EQ(Setting.CursorKeyHideFlag[0xF0], khHide);  // CapsLock
    EXPECT_EQ(w.Colour(96), StateColour(khShow));              // left Alt
    w.Pick(0);
    w.Press(L"何もしないキーに");
    w.Press(L"変更する");
    for (const TKeyDef& d : KeyDefs) EXPECT_EQ(Setting.CursorKeyHideFlag[d.Vk], khNone) << "vk " << int(d.Vk);
    EXPECT_EQ(w.Colour(1), StateColour(khNone));
    EXPECT_EQ(w.Colour(EnterArmArea), StateColour(khNone));
    EXPECT_EQ(Setting.CursorKeyHideFlag[0xFF], start_[0xFF]);  // no key of its own
    w.Press(L"キャンセル");
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Setting.CursorKeyHideFlag, start_);
}

// What the window's thread received of the pointer, activation and capture,
// so a lost click says where it went.
std::mutex TraceLock;
std::string Trace;
void Record(HWND wnd, UINT msg, const char* how, LPARAM lParam = 0) {
  const char* name = nullptr;
  switch (msg) {
    case WM_MOUSEMOVE: name = "MOUSEMOVE"; break;
    case WM_LBUTTONDOWN: name = "LBUTTONDOWN"; break;
    case WM_LBUTTONUP: name = "LBUTTONUP"; break;
    case WM_MOUSEACTIVATE: name = "MOUSEACTIVATE"; break;
    case WM_ACTIVATE: name = "ACTIVATE"; break;
    case WM_CAPTURECHANGED: name = "CAPTURECHANGED"; break;
    case WM_CANCELMODE: name = "CANCELMODE"; break;
    default: return;
  }
  wchar_t cls[64] = {};
  GetClassNameW(wnd, cls, 64);
  std::lock_guard<std::mutex> lock(TraceLock);
  Trace += std::string(how) + " " + name + " to " + std::to_string(reinterpret_cast<std::uintptr_t>(wnd)) + " (" +
           std::string(cls, cls + wcslen(cls)) + ")";
  // Where a button message says the pointer was, in the window's client area.
  if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)
    Trace += " at " + std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
             std::to_string(static_cast<short>(HIWORD(lParam)));
  Trace += "\n";
}
LRESULT CALLBACK TracePosted(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    Record(m->hwnd, m->message, "posted", m->lParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK TraceSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    Record(m->hwnd, m->message, "sent");
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(KeyboardForm, APointerClickOnAKeyCyclesItUnderAHand) {
  const DWORD thread = GetCurrentThreadId();
  HHOOK posted = SetWindowsHookExW(WH_GETMESSAGE, TracePosted, nullptr, thread);
  HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, TraceSent, nullptr, thread);
  Trace.clear();
  Run([&](TOpenWindow& w) {
    // As a user does: onto the key, the hand shows, then press and release.
    const POINT client = w.Centre(kQ);
    POINT p = client;
    ClientToScreen(w.form, &p);
    SetCursorPos(p.x, p.y);
    INPUT in[3] = {};
    in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE;  // a move of nothing, so the window hears of the pointer
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(1, &in[0], sizeof(INPUT)), 1u);
    CURSORINFO ci{};
    ci.cbSize = sizeof ci;
    // Up to 10 s: on a loaded machine Wine took over 2 s once.
    for (int i = 0; i < 500 && (GetCursorInfo(&ci), ci.hCursor != LoadCursorW(nullptr, IDC_HAND)); ++i) Sleep(20);
    EXPECT_EQ(ci.hCursor, LoadCursorW(nullptr, IDC_HAND));
    ASSERT_EQ(SendInput(2, &in[1], sizeof(INPUT)), 2u);
    // The window's thread has handled everything before it answers.
    for (int i = 0; i < 500 && Setting.CursorKeyHideFlag[kVkQ] == khHide; ++i) {
      Sleep(20);
      SendMessageW(w.form, WM_NULL, 0, 0);
    }
    POINT now{};
    GetCursorPos(&now);
    std::string trace;
    {
      std::lock_guard<std::mutex> lock(TraceLock);
      trace = Trace;
    }
    EXPECT_EQ(Setting.CursorKeyHideFlag[kVkQ], khShow)
        << "pointer at " << now.x << "," << now.y << ", key at " << p.x << "," << p.y << " (" << client.x << "," << client.y << " in the window), form "
        << reinterpret_cast<std::uintptr_t>(w.form) << ", foreground "
        << reinterpret_cast<std::uintptr_t>(GetForegroundWindow()) << "\n" << trace;
    EXPECT_EQ(w.Colour(kQ), StateColour(khShow));
    w.Press(L"登録");
  });
  UnhookWindowsHookEx(posted);
  UnhookWindowsHookEx(sent);
  EXPECT_EQ(Changed(), 1);
}

TEST_F(KeyboardForm, TheCloseBoxEndsWithoutRestoring) {
  const bool ok = Run([&](TOpenWindow& w) {
    w.Click(kQ);
    SendMessageW(w.form, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Setting.CursorKeyHideFlag[kVkQ], khShow);
  EXPECT_EQ(Changed(), 1);
}

TEST_F(KeyboardForm, OwnedAndCentredOnItsOwnerWhichWaitsDisabled) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 500, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(owner);
  Run([&](TOpenWindow& w) {
    EXPECT_EQ(GetWindow(w.form, GW_OWNER), owner);
    wchar_t caption[64] = {};
    GetWindowTextW(w.form, caption, 64);
    EXPECT_STREQ(caption, L"キー入力時にマウスカーソルを消す、表示する、何もしないを設定する画面");
    EXPECT_FALSE(IsWindowEnabled(owner));
    RECT o{}, f{}, c{};
    GetWindowRect(owner, &o);
    GetWindowRect(w.form, &f);
    GetClientRect(w.form, &c);
    // The keyboard and the panel exactly, at 96 dpi.
    EXPECT_EQ(c.right, 972);
    EXPECT_EQ(c.bottom, 268 + 32);
    const RECT wa = w.WorkArea();
    if (f.left > wa.left && f.right < wa.right) {
      EXPECT_NEAR((f.left + f.right) / 2, (o.left + o.right) / 2, 1);
    }
    EXPECT_NEAR((f.top + f.bottom) / 2, (o.top + o.bottom) / 2, 1);
    w.SaveShot(L"keyboard-100.png");
    w.Press(L"キャンセル");
  }, owner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(KeyboardForm, At150PercentTheKeysScaleTheWindowKeepsToTheWorkAreaAndScrolls) {
  Run([&](TOpenWindow& w) {
    w.MoveToDpi(144);
    RECT f{}, c{};
    GetWindowRect(w.form, &f);
    GetClientRect(w.form, &c);
    const RECT wa = w.WorkArea();
    EXPECT_GE(f.left, wa.left);
    EXPECT_GE(f.top, wa.top);
    EXPECT_LE(f.right, wa.right);
    EXPECT_LE(f.bottom, wa.bottom);
    const int contentW = 1458, contentH = 402 + 48;
    if (wa.right - wa.left < contentW) {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_ALL;
      ASSERT_TRUE(GetScrollInfo(w.form, SB_HORZ, &si));
      EXPECT_EQ(si.nMax + 1, contentW);
      EXPECT_EQ(static_cast<int>(si.nPage), c.right);
      // Only that bar: the window grew by its height, so the panel shows whole.
      if (wa.bottom - wa.top > contentH + 100) {
        EXPECT_EQ(c.bottom, contentH);
        EXPECT_FALSE(GetWindowLongPtrW(w.form, GWL_STYLE) & WS_VSCROLL) << "a vertical bar too";
      }
    } else {
      EXPECT_EQ(c.right, contentW);
      EXPECT_EQ(c.bottom, contentH);
    }
    w.Click(kW);
    EXPECT_EQ(Setting.CursorKeyHideFlag[kVkW], khShow);
    EXPECT_EQ(w.Colour(kW), StateColour(khShow));
    EXPECT_EQ(w.Colour(kQ), StateColour(khHide));
    w.SaveShot(L"keyboard-150.png");
    // The far right of the keyboard, reached by scrolling where it is cut.
    SendMessageW(w.form, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(GetScrollPos(w.form, SB_HORZ), std::max(0, contentW - static_cast<int>(c.right)));
    const POINT padEnter = w.Centre(PadEnterKey);
    EXPECT_LT(padEnter.x, c.right);
    w.Click(PadEnterKey);
    EXPECT_EQ(Setting.CursorKeyHideFlag[0x0D], khNone);
    EXPECT_EQ(w.Colour(PadEnterKey, true), StateColour(khNone));
    w.Press(L"登録");
  });
}

void TOpenWindow::SaveShot(const wchar_t* name) const {
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT c{};
  GetClientRect(form, &c);
  HDC src = GetDC(form);
  HDC mem = CreateCompatibleDC(src);
  HBITMAP bmp = CreateCompatibleBitmap(src, c.right, c.bottom);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, c.right, c.bottom, src, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(form, src);

  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir = exe;
  dir = dir.substr(0, dir.find_last_of(L'\\')) + L"\\shots";
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::wstring file = dir + L"\\" + name;

  TGdiPlusSession gdiPlus;
  Gdiplus::GpBitmap* image = nullptr;
  // The PNG encoder's class id.
  const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bmp, nullptr, &image) == Gdiplus::Ok) {
    EXPECT_EQ(Gdiplus::DllExports::GdipSaveImageToFile(image, file.c_str(), &png, nullptr), Gdiplus::Ok);
    Gdiplus::DllExports::GdipDisposeImage(image);
  }
  DeleteObject(bmp);
}

}  // namespace
