// The system cursors through the real main window: the user's come back
// when the session is locked and at exit with the pointer hidden, and a
// change of the cursor scheme rebuilds the program's set from the new
// cursors while an open settings window's previews follow. Wine neither
// replaces nor restores system cursors, so these read the calls the
// program makes (see system_cursor_calls.h) and, for the scheme, let the
// system's arrow become another cursor at the point the program asks for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <set>

#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "settings/settings_file.h"
#include "shell/test_seams.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "main_form_run.h"
#include "system_cursor_calls.h"

namespace {

namespace calls = system_cursor_calls;
using calls::Kind;

bool Any(const std::vector<calls::Call>& list, Kind kind) {
  return std::any_of(list.begin(), list.end(), [kind](const calls::Call& c) { return c.kind == kind; });
}

class SystemCursorsWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(calls::Install());
    TACFSetting s = DefaultSetting();
    s.CurInterval = 20;
    run_ = std::make_unique<MainFormRun>(L"\u30AB\u30FC\u30BD\u30EB", s);
    ASSERT_TRUE(run_->Saved());
    run_->Form().Create();
    ASSERT_FALSE(Application.Terminated());
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  void TearDown() override {
    calls::SetSchemeArrow(nullptr);
    run_.reset();
    ResetCursorState();
  }
  LRESULT Refreshes() { return SendMessageW(run_->Handle(), WM_TESTQUERY, tcRegRefreshes, 0); }
  std::unique_ptr<MainFormRun> run_;
};

TEST_F(SystemCursorsWin, TheUsersCursorsComeBackOnLockAndAtExitWhileThePointerIsHidden) {
  const HWND main = run_->Handle();
  // Hidden as the idle timer hides it: the program's blank set goes in.
  calls::Clear();
  CursorAutoHidden = true;
  CursorRefresh = true;
  ASSERT_TRUE(PumpUntil(3000, [] { return CurHidden.load(); }));
  EXPECT_TRUE(Any(calls::Calls(), Kind::Replace));

  calls::Clear();
  SendMessageW(main, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
  // A dozen tracker passes: still hidden, the pointer must keep the user's
  // cursors while the session is locked.
  PumpFor(300);
  auto seen = calls::Calls();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().kind, Kind::Restore);
  EXPECT_FALSE(Any(seen, Kind::Replace)) << "a cursor of the program went in while locked";
  EXPECT_FALSE(CurHidden);

  calls::Clear();
  SendMessageW(main, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
  EXPECT_TRUE(PumpUntil(3000, [] { return Any(calls::Calls(), Kind::Replace); })) << "not hidden again";
  EXPECT_TRUE(CurHidden);

  // Exit with the pointer hidden: the user's cursors are the last thing
  // put in, and nothing of the program follows them.
  calls::Clear();
  Application.Terminate();
  run_->Form().Destroy();
  PumpFor(300);
  seen = calls::Calls();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().kind, Kind::Restore);
}

TEST_F(SystemCursorsWin, ASchemeChangeRebuildsTheSetOnAWorkerAndTheOpenPreviewsFollow) {
  const int savedPage = LastSettingPage;
  const bool savedDraw = LastImeMarkDraw;
  LastSettingPage = tsIme;
  LastImeMarkDraw = true;
  run_->Form().popSettingClick();
  ASSERT_NE(MV_SettingF, nullptr);
  ASSERT_TRUE(PumpUntil(5000, [] { return MV_SettingF->ImeMarks() != nullptr; }));
  TImeMarkEditor* ed = MV_SettingF->ImeMarks();
  const auto previewBefore = PixelsOf(ed->PreviewBitmap(0));
  const auto mirroredBefore = ColourOf(MV_CursorF->VariantHandle(1, 0, 0));
  ASSERT_FALSE(previewBefore.empty());

  // The new scheme's arrow: the system's cross, unlike the arrow.
  const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
  const auto crossColour = ColourOf(reinterpret_cast<std::uintptr_t>(cross));
  ASSERT_NE(crossColour, ColourOf(MV_CursorF->CopyHandle(0)));
  const std::uint32_t installs = MV_CursorF->SetsInstalled();
  const LRESULT refreshes = Refreshes();
  calls::Clear();
  calls::SetSchemeArrow(cross);
  // What a scheme change writes, under the key the program watches.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const DWORD one = 1;
  RegSetValueExW(key, L"MovalyWinTest", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  const bool rebuilt = PumpUntil(15000, [&] {
    return Refreshes() != refreshes && MV_CursorF->SetsInstalled() != installs && !MV_CursorF->BuildPending();
  });
  RegDeleteValueW(key, L"MovalyWinTest");
  RegCloseKey(key);
  ASSERT_TRUE(rebuilt) << "no refresh, or no set installed after it";

  EXPECT_EQ(ColourOf(MV_CursorF->CopyHandle(0)), crossColour) << "the set copied the old arrow";
  EXPECT_NE(ColourOf(MV_CursorF->VariantHandle(1, 0, 0)), mirroredBefore) << "the mirrored arrow was not rebuilt";
  const auto makers = calls::CursorMakers();
  const DWORD self = GetCurrentThreadId();
  std::set<std::uintptr_t> pictures;  // variants that look the same share one
  for (int s = 0; s < 4; ++s)
    for (int v = 0; v < 2; ++v)
      for (int i = 0; i < CursorKindCount; ++i) pictures.insert(MV_CursorF->VariantHandle(s, v, i));
  EXPECT_GE(std::count_if(makers.begin(), makers.end(), [self](DWORD t) { return t != self; }),
            static_cast<std::ptrdiff_t>(pictures.size()))
      << "the variants were not drawn on a worker";
  EXPECT_EQ(std::count(makers.begin(), makers.end(), self), 0) << "cursors drawn on the main thread";
  ASSERT_EQ(MV_SettingF->ImeMarks(), ed);
  EXPECT_NE(PixelsOf(ed->PreviewBitmap(0)), previewBefore) << "the open window still shows the old arrow";

  // And back: the deletion above is a change too.
  calls::SetSchemeArrow(nullptr);
  const LRESULT second = Refreshes();
  EXPECT_TRUE(PumpUntil(15000, [&] { return Refreshes() != second && !MV_CursorF->BuildPending(); }));
  EXPECT_EQ(PixelsOf(ed->PreviewBitmap(0)), previewBefore);
  FreeSettingWindow();
  PumpFor(50);
  LastSettingPage = savedPage;
  LastImeMarkDraw = savedDraw;
}

}  // namespace
