// The settings window in the other language: choosing it on the common page
// gives every control, tab, button and the title its words from the new
// table, and changes no value, no selection and no entry of the list.
#include <string>

#include "setting_window_fixture.h"
#include "settings/texts.h"
#include "ui/ime_mark_editor.h"
#include "ui/logic/app_list.h"

namespace {

// The index must name an existing item, because the length message answers -1 for any other and
// that would become a huge string size. The length excludes the terminator, which CB_GETLBTEXT
// writes onto the string's own closing null.
std::wstring ComboItem(HWND combo, int i) {
  std::wstring text(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
  SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

// A tab that cannot be read leaves the zeroed buffer alone, so the result is empty; text past 127
// characters is cut.
std::wstring TabText(HWND tabs, int i) {
  wchar_t buf[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = 128;
  SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
  return buf;
}

std::wstring WindowText(HWND w) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 256);
  return buf;
}

}  // namespace

TEST_F(SettingWindowWin, ChoosingAnotherLanguageGivesEveryTextAgainAndKeepsEveryValue) {
  Setting.WheelButton = 3;
  Setting.ChatChangeMode = 2;
  Setting.WheelAppList = {TACFAppList{}, TACFAppList{L"Pad", dmCaptionPart, L"Notepad", smScrollBar, smNone}};
  w_->SettingRefresh();
  const auto& defs = SettingControls();
  for (const TControlDef& d : defs) C(d.Name);  // every page built
  // Taken after the refresh and before the first key, so it holds the wheel button 3 and
  // chattering mode 2 set above.
  const TControlValues before = w_->ReadValues();
  const TACFSetting record = Setting;
  ASSERT_EQ(LanguageInForce(), TLanguage::Japanese) << "the test session's interface language";

  Key("cmbLanguage", VK_DOWN);  // 日本語: nothing changes
  Key("cmbLanguage", VK_DOWN);  // English
  ASSERT_EQ(Setting.Language, 2);
  PumpFor(50);

  const auto& en = SettingControlsIn(TLanguage::English);
  EXPECT_EQ(WindowText(w_->Handle()), Tx(TLanguage::English, TText::SettingTitle));
  // Relies on the page titles standing in TText in page order without gaps: page 2 is compared
  // with PageIntro + 2.
  for (int p = 0; p < SettingPageCount; ++p)
    EXPECT_EQ(TabText(w_->Pages().Handle(), p), Tx(TLanguage::English, static_cast<TText>(static_cast<int>(TText::PageIntro) + p)));
  EXPECT_EQ(w_->btnSave.Text(), Tx(TLanguage::English, TText::ButtonSave));
  EXPECT_EQ(w_->btnMouse.Text(), Tx(TLanguage::English, TText::ButtonMouse));
  for (std::size_t i = 0; i < en.size(); ++i) {
    const TControlDef& d = en[i];
    TWinControl* c = C(d.Name);
    switch (d.Kind) {
      case TCtl::Label:
        if (std::string_view(d.Name) != "lblIntroMsg1") EXPECT_EQ(c->Text(), d.Caption) << d.Name;
        else EXPECT_EQ(c->Text(), std::wstring(SettingIntroText) + GetVersionText());
        break;
      // This text depends on the current value as well as the language, so the expected words are
      // worked out from the record.
      case TCtl::ValueLabel: EXPECT_EQ(c->Text(), ValueLabelText(d, Setting)) << d.Name; break;
      case TCtl::CheckBox:
      case TCtl::Button:
      case TCtl::GroupBox:
      case TCtl::ColourLabel: EXPECT_EQ(c->Text(), d.Caption) << d.Name; break;
      case TCtl::Combo:
        // Stops the test on a wrong count, since the loop below may ask only for items that exist.
        ASSERT_EQ(SendMessageW(c->Handle(), CB_GETCOUNT, 0, 0), static_cast<LRESULT>(d.Items.size())) << d.Name;
        for (std::size_t k = 0; k < d.Items.size(); ++k)
          EXPECT_EQ(ComboItem(c->Handle(), static_cast<int>(k)), d.Items[k]) << d.Name << " " << k;
        break;
      default: break;
    }
  }
  // The values are the ones chosen, the language aside; the list is whole
  // and shows its words in English.
  TControlValues after = w_->ReadValues();
  // The language box is the one value meant to differ, 0 before and 2 now; putting the old one
  // back lets the whole set be compared at once.
  after[static_cast<std::size_t>(ControlIndex("cmbLanguage"))] = before[static_cast<std::size_t>(ControlIndex("cmbLanguage"))];
  EXPECT_EQ(after, before);
  EXPECT_EQ(Setting.WheelAppList, record.WheelAppList);
  // Row 0 holds the headers, so row 1 shows the list's entry at index 1, whose dmCaptionPart
  // becomes the words of DiscMode3.
  EXPECT_EQ(w_->AppGrid()->Model().Cell(1, 1), Tx(TLanguage::English, TText::DiscMode3));
  EXPECT_EQ(w_->AppGrid()->Model().Cell(0, 0), Tx(TLanguage::English, TText::AppGridHeader0));
  EXPECT_EQ(w_->ImeMarks()->Model(TMarkGridKind::Normal).Cell(0, MarkRowX), Tx(TLanguage::English, TText::MarkRowX));
  EXPECT_EQ(WindowText(w_->ImeMarks()->DrawToggle()), Tx(TLanguage::English, TText::DrawToggle));

  // Back to following Windows: Japanese again, here.
  Key("cmbLanguage", VK_UP);
  // The first step up lands on 1, Japanese by choice; this one reaches 0, which gives Japanese
  // only because the session's language was asserted at the start.
  Key("cmbLanguage", VK_UP);
  ASSERT_EQ(Setting.Language, 0);
  PumpFor(50);
  // Spelled out instead of read through Tx, so a wrong word in the Japanese table fails here too.
  EXPECT_EQ(WindowText(w_->Handle()), L"設定画面");
  EXPECT_EQ(C("boxStartUp")->Text(), L"Windows起動時に自動的に起動する");
  EXPECT_EQ(w_->AppGrid()->Model().Cell(1, 1), L"キャプション名-曖昧");
  EXPECT_EQ(Setting.WheelAppList, record.WheelAppList);
}
