// The controls the settings window is made of: one small class per kind over
// the system's own controls (common controls where one exists), a container
// window that hands its children's notifications to the top-level window,
// and a scroll box. Windows only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Shows a hidden window without activating it, and leaves the painting of
// it and its children to their paint messages instead of doing it in the
// call (showing a window of many controls is a long step under Wine).
void ShowQuietly(HWND wnd);
// Loads the common control classes once per process.
void InitCommonControlsOnce();
// The window class of panels, registered on first use.
const wchar_t* PanelClass();

// One child window. The object owns nothing: a child dies with its parent.
class TWinControl {
 public:
  virtual ~TWinControl() = default;
  HWND Handle() const { return handle_; }
  int Id() const { return id_; }

  void SetBounds(const RECT& r);  // in the parent's client coordinates
  void SetEnabled(bool on);
  bool Enabled() const;
  void SetVisible(bool on);
  bool Visible() const;  // its own style bit, whatever its parent shows
  void SetFont(HFONT font);  // without redrawing: the caller repaints once
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  // How Create makes the window (shown and enabled unless said here first):
  // changing a new window's state costs a round of messages each time.
  void SetCreateState(bool enabled, bool visible) {
    createStyle_ = (enabled ? 0 : WS_DISABLED) | (visible ? WS_VISIBLE : 0);
  }

 protected:
  // Created in its place: moving a window later costs as much again.
  void CreateChild(HWND parent, int id, const RECT& r, const wchar_t* cls, const std::wstring& text, DWORD style,
                   DWORD exStyle = 0);
  HWND handle_ = nullptr;
  int id_ = 0;
  DWORD createStyle_ = WS_VISIBLE;
};

// A plain window that holds controls and passes their notifications
// (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_DRAWITEM, colours) on to the
// top-level window, so one window procedure handles all of them.
class TPanel : public TWinControl {
 public:
  void Create(HWND parent, int id);
};

class TLabel : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, const std::wstring& text, bool wrap = false);
};

class TGroupBox : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, const std::wstring& text);
};

class TButton : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, const std::wstring& text);
  void Click();  // as a user's click: the parent gets BN_CLICKED
};

class TCheckBox : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, const std::wstring& text);
  bool Checked() const;
  void SetChecked(bool on);  // quietly: no notification
};

class TComboBox : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r);
  void Create(HWND parent, int id, const RECT& r, const std::vector<std::wstring>& items) {
    Create(parent, id, r);
    AddItems(items);
  }
  void AddItems(const std::vector<std::wstring>& items);
  // Other items in the same places: the selection stays.
  void ReplaceItems(const std::vector<std::wstring>& items);
  int ItemIndex() const;
  void SetItemIndex(int i);  // quietly
  int Count() const;
};

class TTrackBar : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, int min, int max, int pageSize, int frequency);
  int Position() const;
  void SetPosition(int p);  // quietly
  void SetThumbLength(int px);
};

// The common hot-key field; its raw word has the virtual key in the low
// byte and HOTKEYF_* flags in the high byte.
class THotKeyField : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r);
  WORD Raw() const;
  void SetRaw(WORD raw);  // quietly

 private:
  static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
};

// An edit that takes digits only, typed or pasted, and no input method.
class TNumberEdit : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, int maxLength);

 private:
  static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
};

class TReadOnlyEdit : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r);
};

// A colour swatch with centred text; a button underneath, so it takes the
// focus and Space presses it like any other.
class TColourLabel : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, const std::wstring& text);
  COLORREF Colour() const { return colour_; }
  void SetColour(COLORREF c);
  void SetTextColour(COLORREF c);
  COLORREF TextColour() const { return textColour_; }
  // Paints it; its parent passes WM_DRAWITEM here.
  void Draw(const DRAWITEMSTRUCT& dis) const;

 private:
  COLORREF colour_ = RGB(255, 255, 255);
  COLORREF textColour_ = RGB(0, 0, 0);
};

// A tab control with one page window per tab, shown over its display area.
class TPageControl : public TWinControl {
 public:
  void Create(HWND parent, int id);
  // The new page's window, a TPanel child of the tab control's parent.
  HWND AddPage(const std::wstring& caption);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  HWND Page(int i) const { return pages_[static_cast<std::size_t>(i)].Handle(); }
  int ActivePage() const;
  void SetActivePage(int i);
  void SetPageCaption(int i, const std::wstring& caption);
  // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page, wrapping.
  void StepPage(int delta);
  // Shows only the selected page; called on TCN_SELCHANGE.
  void SyncPages();
  // Lays the tab control and its pages out in this rectangle.
  void Place(const RECT& r);
  // Runs before a page is shown, so its owner can fill it first. Pages are
  // made hidden; the first SetActivePage shows one.
  std::function<void(int page)> OnShowing;
  // Whether the selected page may show yet; one that may not stays hidden
  // until SyncPages is called again. Unset: every page may.
  std::function<bool(int page)> Ready;

 private:
  std::vector<TPanel> pages_;
};

// A window with scroll bars that moves its one content panel when the
// content is larger than itself.
class TScrollBox : public TWinControl {
 public:
  void Create(HWND parent, int id);
  HWND Content() const { return content_.Handle(); }
  // Content size in pixels; scroll bars appear only when it does not fit.
  void SetContentSize(int w, int h);
  void Resize(int w, int h);
  POINT ScrollPos() const { return pos_; }
  // Scrolls as little as brings this window inside the content (any depth)
  // into view; its top left corner wins when it is larger than the view.
  void ScrollIntoView(HWND w);

 private:
  static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
  void Update();
  void ScrollTo(int x, int y);
  void OnScroll(int bar, WORD code);
  TPanel content_;
  int contentW_ = 0, contentH_ = 0;
  POINT pos_{};
  bool updating_ = false;
};
