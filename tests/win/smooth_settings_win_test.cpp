// Smooth scrolling in the settings window: the wheel page's two settings,
// and an application entry's fallback to whole notches through the entry
// dialog, applied at once, saved, reverted and carried by definition files.
// Windows only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "settings/ini_text.h"
#include "settings/settings_file.h"
#include "ui/app_entry_dialog.h"
#include "ui/logic/app_list.h"
#include "setting_window_fixture.h"

namespace {

class SmoothScrollingWindow : public SettingWindowWin {
 protected:
  void SetUp() override {
    SettingWindowWin::SetUp();
    savedShow_ = AppEntryShow;
    AppEntryShow = Answer;
    Setting.WheelButton = 3;
    w_->SettingRefresh();
  }
  void TearDown() override {
    AppEntryShow = savedShow_;
    SettingWindowWin::TearDown();
  }
  // The dialog as a user answers it: the fields typed and chosen, the
  // fallback's box clicked when it is not as wanted.
  static bool Answer(TMV_SettingSubF& f) {
    shownWith.push_back(f.Input());
    f.edtAppName.SetText(next.AppName);
    f.cmbDiscMode.SetItemIndex(ItemOfDiscMode(next.DiscMode));
    f.edtDiscName.SetText(next.DiscName);
    f.cmbMethodV.SetItemIndex(next.MethodV);
    f.cmbMethodH.SetItemIndex(next.MethodH);
    if (f.boxWholeNotches.Checked() != next.WholeNotches) SendMessageW(f.boxWholeNotches.Handle(), BM_CLICK, 0, 0);
    f.btnEntryClick();
    return f.Closed();
  }
  void Modify(int row, TAppEntryInput answer) {
    w_->AppGrid()->SelectCell(0, row);
    next = std::move(answer);
    w_->popModClick();
  }
  static std::vector<bool> Fallbacks() {
    std::vector<bool> f;
    for (std::size_t i = 1; i < Setting.WheelAppList.size(); ++i) f.push_back(Setting.WheelAppList[i].WholeNotches);
    return f;
  }

  static inline TAppEntryInput next;
  static inline std::vector<TAppEntryInput> shownWith;
  TAppEntryShowFn savedShow_ = nullptr;
};

}  // namespace

TEST_F(SmoothScrollingWindow, TheWheelPageAppliesSmoothAndAccelAtOnce) {
  ASSERT_TRUE(SaveSettingTo(Setting, IniFileName));
  auto* smooth = w_->As<TCheckBox>("boxWheelSmooth");
  auto* accel = w_->As<TComboBox>("cmbWheelAccel");
  ASSERT_TRUE(smooth && accel);
  EXPECT_TRUE(smooth->Enabled() && accel->Enabled());
  EXPECT_FALSE(smooth->Checked());
  EXPECT_EQ(accel->ItemIndex(), 0);

  Click("boxWheelSmooth");
  EXPECT_EQ(Setting.WheelSmooth, 1);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_TRUE(w_->btnSave.Enabled() && w_->btnCancel.Enabled());
  for (int want : {1, 2, 2}) {
    Key("cmbWheelAccel", VK_DOWN);
    EXPECT_EQ(Setting.WheelAccel, want);
  }
  Click("boxWheelSmooth");
  EXPECT_EQ(Setting.WheelSmooth, 0);
  Click("boxWheelSmooth");
  EXPECT_EQ(Reinstalls, 0);
  EXPECT_EQ(RegRestarts, 0);

  // After a revert the two show the record as the file left it (what the
  // file holds of them is the settings file's own round trip).
  w_->btnCancel.Click();
  EXPECT_EQ(smooth->Checked(), Setting.WheelSmooth != 0);
  EXPECT_EQ(accel->ItemIndex(), Setting.WheelAccel);
  EXPECT_FALSE(Setting.Changing);

  // Without a wheel button there is no wheel mode to make smooth.
  Setting.WheelButton = 0;
  SuspendHooks(false);
  w_->SettingRefresh();
  EXPECT_FALSE(smooth->Enabled() || accel->Enabled());
}

TEST_F(SmoothScrollingWindow, AnEntrysFallbackGoesThroughItsDialogApplySaveRevertAndDefinitionFiles) {
  next = {L"Pad", dmClassExact, L"Notepad", smWheel, smWheel, true};
  w_->popAppAddClick();
  next = {L"Viewer", dmCaptionPart, L"- Viewer", smWheel, smScrollBar, false};
  w_->popAppAddClick();
  next = {L"Word", dmFileExact, L"wordpad.exe", smWheel, smNone, true};
  w_->popAppAddClick();
  ASSERT_EQ(Fallbacks(), (std::vector<bool>{true, false, true}));
  ASSERT_EQ(shownWith.size(), 3u);
  EXPECT_FALSE(shownWith[2].WholeNotches) << "a new entry starts without the fallback";

  // Modify shows the box as the entry has it; what the user leaves there is stored.
  shownWith.clear();
  Modify(1, {L"Pad", dmClassExact, L"Notepad", smWheel, smWheel, false});
  Modify(2, {L"Viewer", dmCaptionPart, L"- Viewer", smWheel, smScrollBar, true});
  ASSERT_EQ(shownWith.size(), 2u);
  EXPECT_TRUE(shownWith[0].WholeNotches);
  EXPECT_FALSE(shownWith[1].WholeNotches);
  EXPECT_EQ(Fallbacks(), (std::vector<bool>{false, true, true}));

  // Any other change reads the grid back; each fallback stays with its
  // entry, also when an entry above it goes.
  Click("boxOrgCursorHide");
  EXPECT_EQ(Fallbacks(), (std::vector<bool>{false, true, true}));
  w_->AppGrid()->SelectCell(0, 1);
  w_->popDelClick();
  Click("boxOrgCursorHide");
  ASSERT_EQ(Setting.WheelAppList[1].AppName, L"Viewer");
  EXPECT_EQ(Fallbacks(), (std::vector<bool>{true, true}));

  // Saved by position beside the list; the list's lines keep five fields.
  Modify(1, {L"Viewer", dmCaptionPart, L"- Viewer", smWheel, smScrollBar, false});
  w_->btnSave.Click();
  EXPECT_FALSE(Setting.Changing);
  const TIniText saved(DecodeIniBytes(ReadBytes(IniFileName)));
  EXPECT_EQ(saved.Keys(WholeNotchesSection), std::vector<std::wstring>{L"2"});
  EXPECT_EQ(saved.Read(L"AppList", L"2", L""), L"Word\t5\twordpad.exe\t0\t2");

  // Revert brings back the file's fallbacks, and the dialog shows them.
  Modify(2, {L"Word", dmFileExact, L"wordpad.exe", smWheel, smNone, false});
  ASSERT_EQ(Fallbacks(), (std::vector<bool>{false, false}));
  w_->btnCancel.Click();
  EXPECT_EQ(Fallbacks(), (std::vector<bool>{false, true}));
  shownWith.clear();
  Modify(2, {L"Word", dmFileExact, L"wordpad.exe", smWheel, smNone, true});
  ASSERT_EQ(shownWith.size(), 1u);
  EXPECT_TRUE(shownWith[0].WholeNotches);

  // A definition file carries them; loaded again, the list is as it was.
  const auto list = Setting.WheelAppList;
  const std::wstring file = dir_.File(L"定義.ini");
  w_->WheelIniSavePicked(file);
  EXPECT_EQ(TIniText(DecodeIniBytes(ReadBytes(file))).Keys(WholeNotchesSection), std::vector<std::wstring>{L"2"});
  Setting.WheelAppList.resize(1);
  w_->SettingRefresh();
  w_->WheelIniLoadPicked(file);
  EXPECT_EQ(Setting.WheelAppList, list);
}

// The box shares the buttons' row, left of them, and its caption fits it.
TEST_F(SmoothScrollingWindow, TheDialogsBoxFitsBesideItsButtons) {
  for (int dpi : {96, 144}) {
    TMV_SettingSubF f(w_->Handle(), 0, dpi);
    RECT box{}, entry{}, client{};
    GetWindowRect(f.boxWholeNotches.Handle(), &box);
    GetWindowRect(f.btnEntry.Handle(), &entry);
    MapWindowPoints(nullptr, f.Handle(), reinterpret_cast<POINT*>(&box), 2);
    MapWindowPoints(nullptr, f.Handle(), reinterpret_cast<POINT*>(&entry), 2);
    GetClientRect(f.Handle(), &client);
    EXPECT_LE(box.right, entry.left) << dpi;
    EXPECT_TRUE(box.left >= 0 && box.bottom <= client.bottom) << dpi;
    HDC dc = GetDC(f.boxWholeNotches.Handle());
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(f.boxWholeNotches.Handle(), WM_GETFONT, 0, 0)));
    SIZE text{};
    const std::wstring caption = WholeNotchesCaption.c_str();
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(f.boxWholeNotches.Handle(), dc);
    const int mark = MulDiv(GetSystemMetrics(SM_CXMENUCHECK) + 4, dpi, 96);
    EXPECT_LE(text.cx + mark, box.right - box.left) << dpi << " dpi: the caption is cut";
  }
}
