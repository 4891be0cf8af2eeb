// The big cursor window's test fixture: a scratch folder for picture files,
// a running GDI+, the settings put back afterwards, and a check that no image
// outlives the window.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/cursor_state.h"
#include "picture_files.h"
#include "platform/overlay.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

constexpr COLORREF kMagenta = RGB(255, 0, 255), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Every corner and edge of this picture differs, so any wrong turn shows.
inline COLORREF Asymmetric(int x, int y) { return RGB(20 + x * 25, 30 + y * 40, (x * 7 + y * 13) % 256); }

class BigCurFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Setting;
    Setting = DefaultSetting();
    ResetCursorState();
    liveBefore_ = TPicture::LiveCount();
  }
  void TearDown() override {
    FreeBigCurForm();
    EXPECT_EQ(TPicture::LiveCount(), liveBefore_) << "images outlived the window";
    ResetCursorState();
    Setting = saved_;
  }
  // Configures the file (empty: the magnified set) and builds the window.
  void Open(const std::wstring& file) {
    Setting.BigCurFile = file;
    CreateBigCurWindow();
    ASSERT_NE(MV_BigCurF, nullptr);
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  void Reload(const std::wstring& file) {
    Setting.BigCurFile = file;
    LoadBigCursorImages();
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  std::wstring Write(const std::wstring& name, const std::string& bytes) {
    WriteBytes(dir_.File(name), bytes);
    return dir_.File(name);
  }
  std::wstring WritePicture(const std::wstring& name, int w, int h, const TPixelFn& fn,
                            const wchar_t* mime = L"image/png") {
    const std::string bytes = EncodePicture(w, h, fn, mime);
    EXPECT_FALSE(bytes.empty()) << "no encoder";
    return Write(name, bytes);
  }
  static const TPicture& Slot(int i) { return MV_BigCurF->BigCurImage[static_cast<std::size_t>(i)]; }
  static const TDib& Shown() { return MV_BigCurF->imgBigCur.Bitmap; }
  static plat::Size WindowSize() { return plat::BigCursorWindowSize(); }

  TGdiPlusSession gdiPlus_;
  ScratchDir dir_{L"大カーソル"};
  TACFSetting saved_;
  int liveBefore_ = 0;
};

