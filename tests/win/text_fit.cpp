// Measures the texts of a window's controls as the controls draw them.
// Windows only.
#include "text_fit.h"

#include <commctrl.h>

#include <cwchar>

#include "ui/string_grid.h"

namespace {

// What a control draws beside its text, at 96 dpi. A check box or radio
// button: its 13-pixel box and the gap before the text. A push button: two
// edges and the focus frame on each side. A combo box: the drop button
// (the system's scroll-bar width) and the edit area's borders. A group box
// starts its caption 8 pixels in and leaves as much after it. A grid cell:
// 2 pixels each side and its grid line. Generous rather than exact: a text
// that fits only to the last pixel is clipped by a theme or a font that
// Wine substitutes.
constexpr int kCheckGlyph = 13 + 5;
constexpr int kPushMargin = 2 * 4;
constexpr int kComboBorders = 2 * 3;
constexpr int kGroupMargin = 2 * 8;
constexpr int kCellMargin = 2 * 2 + 1;

int Px(int design, int dpi) { return MulDiv(design, dpi, 96); }

std::wstring ClassOf(HWND w) {
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  return cls;
}

std::wstring TextOf(HWND w) {
  const int n = GetWindowTextLengthW(w);
  std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
  s.resize(static_cast<std::size_t>(GetWindowTextW(w, s.data(), n + 1)));
  return s;
}

// The text's size in ctl's font; wrapWidth > 0 wraps at word breaks there
// (DrawText widens the box for a word longer than the line).
SIZE Extent(HWND ctl, const std::wstring& text, UINT flags, int wrapWidth) {
  HDC dc = GetDC(nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(ctl, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            flags | DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : 0));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {r.right - r.left, r.bottom - r.top};
}

RECT ClientOf(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r;
}

class TChecker {
 public:
  TChecker(int dpi, const wchar_t* where) : dpi_(dpi), where_(where) {}
  TTextFit Result() const { return fit_; }

  void Control(HWND w) { Check(w, TextOf(w), true); }
  void Text(HWND w, const std::wstring& text) { Check(w, text, false); }

 private:
  // The text fits a box of this size after taking off `beside` pixels of
  // width; wrapped when wrap says so.
  void Fits(HWND w, const std::wstring& text, int width, int height, int beside, bool wrap, UINT flags) {
    if (text.empty()) return;
    ++fit_.Checked;
    const int room = width - beside;
    const SIZE need = Extent(w, text, flags, wrap ? room : 0);
    if (need.cx <= room && need.cy <= height) return;
    wchar_t line[160];
    std::swprintf(line, 160, L"%ls at %d dpi: %ls id %d: needs %dx%d, has %dx%d: \"", where_, dpi_,
                  ClassOf(w).c_str(), GetDlgCtrlID(w), static_cast<int>(need.cx) + beside, static_cast<int>(need.cy),
                  width, height);
    fit_.Misfits.push_back(line + text + L"\"");
  }

  void Check(HWND w, const std::wstring& text, bool withItems) {
    const std::wstring cls = ClassOf(w);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE));
    const RECT c = ClientOf(w);
    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
      const DWORD kind = style & SS_TYPEMASK;
      const UINT prefix = style & SS_NOPREFIX ? DT_NOPREFIX : 0;
      if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT)
        Fits(w, text, c.right, c.bottom, 0, true, DT_EXPANDTABS | prefix);
      else if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE)
        Fits(w, text, c.right, c.bottom, 0, false, DT_EXPANDTABS | prefix);
    } else if (_wcsicmp(cls.c_str(), L"Button") == 0) {
      const DWORD kind = style & BS_TYPEMASK;
      const bool wrap = (style & BS_MULTILINE) != 0;
      switch (kind) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          Fits(w, text, c.right, c.bottom, style & BS_PUSHLIKE ? Px(kPushMargin, dpi_) : Px(kCheckGlyph, dpi_), wrap, 0);
          break;
        case BS_GROUPBOX: Fits(w, text, c.right, c.bottom, Px(kGroupMargin, dpi_), false, 0); break;
        case BS_OWNERDRAW: Fits(w, text, c.right, c.bottom, 0, wrap, 0); break;
        default: Fits(w, text, c.right, c.bottom, Px(kPushMargin, dpi_), wrap, 0); break;
      }
    } else if (_wcsicmp(cls.c_str(), WC_COMBOBOXW) == 0) {
      // The closed box shows the chosen item in its edit area.
      RECT item{};
      GetWindowRect(w, &item);
      const int width = item.right - item.left;
      const int height = static_cast<int>(SendMessageW(w, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
      const int beside = Px(GetSystemMetrics(SM_CXVSCROLL) + kComboBorders, dpi_);
      if (!withItems) return Fits(w, text, width, height, beside, false, DT_NOPREFIX);
      const auto n = static_cast<int>(SendMessageW(w, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        const auto len = SendMessageW(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (len <= 0) continue;
        std::wstring s(static_cast<std::size_t>(len) + 1, L'\0');
        s.resize(static_cast<std::size_t>(SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                                       reinterpret_cast<LPARAM>(s.data()))));
        Fits(w, s, width, height, beside, false, DT_NOPREFIX);
      }
    } else if (_wcsicmp(cls.c_str(), WC_TABCONTROLW) == 0) {
      // The tabs in one row, none cut off by the control's edge or hidden
      // behind its scroll arrows.
      const auto n = static_cast<int>(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
      if (n == 0) return;
      ++fit_.Checked;
      RECT last{};
      SendMessageW(w, TCM_GETITEMRECT, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(&last));
      const auto rows = SendMessageW(w, TCM_GETROWCOUNT, 0, 0);
      if (last.right > c.right || rows > 1) {
        wchar_t line[160];
        std::swprintf(line, 160, L"%ls at %d dpi: the %d tabs end at %d in %d pixels, in %d rows", where_, dpi_, n,
                      static_cast<int>(last.right), static_cast<int>(c.right), static_cast<int>(rows));
        fit_.Misfits.push_back(line);
      }
    } else if (cls == L"TMovalyStringGrid") {
      auto* grid = reinterpret_cast<TStringGrid*>(GetWindowLongPtrW(w, GWLP_USERDATA));
      if (!grid) return;
      const TStringGridModel& m = grid->Model();
      for (int row = 0; row < m.RowCount(); ++row)
        for (int col = 0; col < m.ColCount(); ++col) {
          if (row >= m.FixedRows() && col >= m.FixedCols()) continue;
          const RECT r = grid->CellRect(col, row);
          // A header cut off by the grid's own edge is as hidden as one too narrow.
          const int width = (r.right > c.right ? c.right : r.right) - r.left;
          Fits(w, m.Cell(col, row), width, r.bottom - r.top, kCellMargin, false, DT_NOPREFIX);
        }
    }
  }

  int dpi_;
  const wchar_t* where_;
  TTextFit fit_;
};

// A named CALLBACK: on x86 a lambda does not convert to a stdcall pointer.
BOOL CALLBACK CheckOne(HWND w, LPARAM p) {
  reinterpret_cast<TChecker*>(p)->Control(w);
  return TRUE;
}

}  // namespace

TTextFit CheckTextFit(HWND top, int dpi, const wchar_t* where) {
  TChecker checker(dpi, where);
  EnumChildWindows(top, CheckOne, reinterpret_cast<LPARAM>(&checker));
  return checker.Result();
}

TTextFit CheckTextFitOf(HWND ctl, const std::wstring& text, int dpi, const wchar_t* where) {
  TChecker checker(dpi, where);
  checker.Text(ctl, text);
  return checker.Result();
}
