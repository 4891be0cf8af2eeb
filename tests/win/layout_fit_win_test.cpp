// Every text of the settings window, its editors and its dialogs shows
// whole, in every language at 96 and 144 dpi: measured in each control's own font against the
// control (text_fit.h). And the measuring itself, on controls made too small
// on purpose. Windows only.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <thread>

#include "settings/setting.h"
#include "settings/texts.h"
#include "setting_window_fixture.h"
#include "text_fit.h"
#include "ui/app_entry_dialog.h"
#include "ui/ime_mark_editor.h"
#include "ui/keyboard_form.h"
#include "ui/logic/setting_controls.h"
#include "ui/remap_confirm_dialog.h"
#include "ui/setting_form.h"
#include "win_test_util.h"

namespace {

std::string Report(const TTextFit& fit) {
  std::string out;
  for (const std::wstring& m : fit.Misfits) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, m.c_str(), static_cast<int>(m.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, m.c_str(), static_cast<int>(m.size()), s.data(), n, nullptr, nullptr);
    out += s + "\n";
  }
  return out;
}

// Each language in turn, given back at the end.
class TEachLanguage {
 public:
  TEachLanguage() : saved_(Setting.Language) {}
  ~TEachLanguage() { Setting.Language = saved_; }
  template <class Body>
  void Run(Body body) {
    for (const TTextTable& t : TextTables()) {
      Setting.Language = static_cast<std::int32_t>(t.Language);
      body(t.Language);
    }
  }

 private:
  std::int32_t saved_;
};

// What the system sends when a window lands on a monitor at dpi.
void MoveToDpi(HWND w, int dpi, int fromDpi) {
  RECT r{};
  GetWindowRect(w, &r);
  r.right = r.left + MulDiv(r.right - r.left, dpi, fromDpi);
  r.bottom = r.top + MulDiv(r.bottom - r.top, dpi, fromDpi);
  SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

// The measuring catches each way a text can be cut off, and passes the same
// controls given room.
TEST(TextFitCheck, FindsEveryKindOfCutOffTextAndPassesTheSameWithRoom) {
  HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
  const std::wstring text = L"Hide the pointer when a key is pressed";
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE ext{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ext);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  ASSERT_GT(ext.cx, 100);
  const int tight = ext.cx + 2;  // the text alone fits; what a control draws beside it does not
  struct Case {
    const wchar_t* cls;
    DWORD style;
    int width, height;
    bool fits;
  } cases[] = {
      {L"STATIC", SS_LEFTNOWORDWRAP, ext.cx - 10, 20, false},
      {L"STATIC", SS_LEFTNOWORDWRAP, tight, 20, true},
      {L"STATIC", SS_LEFTNOWORDWRAP, tight, ext.cy - 2, false},  // too low
      {L"STATIC", SS_LEFT, ext.cx / 2, 20, false},              // wraps into two lines: one row high
      {L"STATIC", SS_LEFT, ext.cx / 2, 3 * ext.cy, true},
      {L"STATIC", SS_LEFT, 20, 20 * ext.cy, false},              // its longest word alone is wider
      {L"BUTTON", BS_AUTOCHECKBOX, tight, 20, false},
      {L"BUTTON", BS_AUTOCHECKBOX, tight + 18, 20, true},
      {L"BUTTON", BS_AUTORADIOBUTTON, tight, 20, false},
      {L"BUTTON", BS_PUSHBUTTON, tight, 25, false},
      {L"BUTTON", BS_PUSHBUTTON, tight + 8, 25, true},
      {L"BUTTON", BS_GROUPBOX, tight, 60, false},
      {L"BUTTON", BS_GROUPBOX, tight + 16, 60, true},
      {L"BUTTON", BS_AUTOCHECKBOX | BS_MULTILINE, ext.cx / 2 + 18, 3 * ext.cy + 6, true},
      {L"BUTTON", BS_AUTOCHECKBOX | BS_MULTILINE, ext.cx / 2 + 18, ext.cy + 2, false},
      {WC_COMBOBOXW, CBS_DROPDOWNLIST, tight, 200, false},
      {WC_COMBOBOXW, CBS_DROPDOWNLIST, tight + 40, 200, true},
  };
  for (const Case& c : cases) {
    const int id = static_cast<int>(&c - cases) + 1;
    HWND w = CreateWindowExW(0, c.cls, _wcsicmp(c.cls, WC_COMBOBOXW) == 0 ? L"" : text.c_str(),
                             WS_CHILD | WS_VISIBLE | c.style, 0, 0, c.width, c.height, top,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (_wcsicmp(c.cls, WC_COMBOBOXW) == 0) {
      SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Off"));
      SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    const TTextFit fit = CheckTextFit(top, 96, L"probe");
    EXPECT_EQ(fit.Misfits.empty(), c.fits) << "case " << id << "\n" << Report(fit);
    EXPECT_GE(fit.Checked, 1) << "case " << id;
    DestroyWindow(w);
  }
  // The tabs of a tab control that has no room for them.
  HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 120, 40, top, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (int i = 0; i < 3; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(CheckTextFit(top, 96, L"probe").Misfits.size(), 1u);
  DestroyWindow(top);
  DeleteObject(font);
}

class LayoutFitWin : public SettingWindowWin {
 protected:
  // Every page built, every control in it; then as at 144 dpi.
  TTextFit CheckSettingWindow(int dpi) {
    for (const TControlDef& c : SettingControls()) w_->Control(c.Name);
    EXPECT_NE(w_->ImeMarks(), nullptr);
    if (dpi != w_->Dpi()) {
      MoveToDpi(w_->Handle(), dpi, w_->Dpi());
      PumpFor(100);
    }
    EXPECT_EQ(w_->Dpi(), dpi);
    TTextFit fit = CheckTextFit(w_->Handle(), dpi, L"settings window");
    // A value label at the ends of its track bar's range, and at 0, which
    // several show as a sentence of their own.
    const auto& controls = SettingControls();
    for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
      const TControlDef& c = controls[i];
      const TControlDef& bar = controls[i + 1];
      if (c.Kind != TCtl::ValueLabel || bar.Kind != TCtl::TrackBar || bar.Field.Kind != TFieldRef::Int) continue;
      for (int v : {bar.Min, bar.Max, 0}) {
        if (v < bar.Min || v > bar.Max) continue;
        TACFSetting s = Setting;
        s.*(bar.Field.I) = v;
        fit.Add(CheckTextFitOf(w_->Control(c.Name)->Handle(), ValueLabelText(c, s), dpi, L"settings window"));
      }
    }
    return fit;
  }
};

TEST_F(LayoutFitWin, EverySettingsPageShowsEveryTextWholeInEveryLanguageAt96And144Dpi) {
  TEachLanguage languages;
  languages.Run([&](TLanguage language) {
    for (int dpi : {96, 144}) {
      FreeSettingWindow();
      PumpFor(20);
      Open();
      ASSERT_EQ(w_->Pages().Handle() != nullptr, true);
      const TTextFit fit = CheckSettingWindow(dpi);
      // Every caption, item and tab of the table counts, not a page or two.
      EXPECT_GT(fit.Checked, 150) << dpi << " dpi";
      EXPECT_TRUE(fit.Misfits.empty()) << Report(fit);
      wchar_t tab[64] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = tab;
      item.cchTextMax = 64;
      SendMessageW(w_->Pages().Handle(), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      // The window speaks the language measured.
      EXPECT_STREQ(tab, Tx(language, TText::PageIntro));
    }
  });
}

// The language changed in the open window, as a user changes it: every
// text given again must still fit the places made for the other language.
TEST_F(LayoutFitWin, AWindowSwitchedToAnotherLanguageWhileOpenShowsEveryTextWhole) {
  TEachLanguage languages;
  for (const TTextTable& from : TextTables())
    for (const TTextTable& to : TextTables()) {
      if (from.Language == to.Language) continue;
      for (int dpi : {96, 144}) {
        Setting.Language = static_cast<std::int32_t>(from.Language);
        FreeSettingWindow();
        PumpFor(20);
        Open();
        // Laid out in the first language at this resolution, then switched.
        CheckSettingWindow(dpi);
        auto* combo = w_->As<TComboBox>("cmbLanguage");
        ASSERT_NE(combo, nullptr);
        combo->SetItemIndex(static_cast<int>(to.Language));  // item 0 follows Windows
        SendMessageW(w_->Handle(), WM_COMMAND, MAKEWPARAM(combo->Id(), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo->Handle()));
        ASSERT_TRUE(PumpUntil(2000, [&] { return LanguageInForce() == to.Language; }));
        PumpFor(100);
        ASSERT_EQ(w_->Control("boxStartUp")->Text(), std::wstring(Tx(to.Language, TText::boxStartUp)));
        const TTextFit fit = CheckSettingWindow(dpi);
        EXPECT_GT(fit.Checked, 150) << dpi << " dpi";
        EXPECT_TRUE(fit.Misfits.empty()) << Report(fit);
      }
    }
}

TEST(LayoutFitDialogs, TheEntryDialogAndTheRemapQuestionShowEveryTextWholeInEveryLanguageAt96And144Dpi) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  TEachLanguage languages;
  languages.Run([&](TLanguage) {
    for (int dpi : {96, 144}) {
      {
        TMV_SettingSubF entry(owner, 0, dpi);
        TTextFit fit = CheckTextFit(entry.Handle(), dpi, L"entry dialog");
        EXPECT_GE(fit.Checked, 10) << dpi << " dpi";
        // The countdown's message, at its longest count.
        entry.cmbDiscMode.SetItemIndex(0);
        entry.btnDiscNameClick();
        EXPECT_TRUE(entry.Counting());
        ASSERT_FALSE(entry.MessageText().empty());
        fit.Add(CheckTextFitOf(entry.lblMsg.Handle(), entry.MessageText(), dpi, L"entry dialog countdown"));
        EXPECT_TRUE(fit.Misfits.empty()) << Report(fit);
      }
      {
        // As it shows after the window was first laid out at 96 dpi and then moved.
        TMV_SettingSubF entry(owner, 0, 96);
        if (dpi != 96) MoveToDpi(entry.Handle(), dpi, 96);
        EXPECT_EQ(entry.Dpi(), dpi);
        const TTextFit fit = CheckTextFit(entry.Handle(), dpi, L"entry dialog, moved");
        EXPECT_TRUE(fit.Misfits.empty()) << Report(fit);
      }
      {
        TMV_RemapConfirmF remap(owner, dpi);
        const TTextFit fit = CheckTextFit(remap.Handle(), dpi, L"remap question");
        EXPECT_GE(fit.Checked, 3) << dpi << " dpi";
        EXPECT_TRUE(fit.Misfits.empty()) << Report(fit);
      }
    }
  });
  DestroyWindow(owner);
}

// The key map is modal: opened here, measured from another thread.
TEST(LayoutFitDialogs, TheKeyMapShowsEveryTextWholeInEveryLanguageAt96And144Dpi) {
  const TKeyHideFlags saved = Setting.CursorKeyHideFlag;
  TEachLanguage languages;
  languages.Run([&](TLanguage) {
    std::thread driver([] {
      HWND form = nullptr;
      for (int i = 0; i < 3000 && !form; ++i) {
        HWND f = FindWindowW(L"TMV_KeyboardF", nullptr);
        if (f && IsWindowVisible(f)) form = f;
        else Sleep(20);
      }
      if (!form) return ADD_FAILURE() << "the key map did not open";
      TTextFit fit = CheckTextFit(form, 96, L"key map");
      EXPECT_GE(fit.Checked, 8);
      MoveToDpi(form, 144, 96);
      fit.Add(CheckTextFit(form, 144, L"key map"));
      EXPECT_TRUE(fit.Misfits.empty()) << Report(fit);
      PostMessageW(form, WM_CLOSE, 0, 0);
    });
    ShowKeyboardForm(nullptr);
    driver.join();
  });
  Setting.CursorKeyHideFlag = saved;
}
