// The big cursor's picture set: built from the configured image files, or
// from the standard cursors magnified when no file is configured. Windows only.
#include <algorithm>
#include <cwctype>

#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/cursor_mask.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/ini.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

bool IsGifName(const std::wstring& file) {
  const std::size_t dot = file.find_last_of(L".\\/");
  if (dot == std::wstring::npos || file[dot] != L'.') return false;
  std::wstring ext = file.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towupper(c));
  return ext == L".GIF";
}

void LoadFilePictures(TMV_BigCurF& f) {
  const std::wstring file = Setting.BigCurFile;
  TPicture& first = f.BigCurImage[0];
  first = TPicture::FromFile(file);
  f.SizeTo(first.Width(), first.Height());
  f.UpdateRevDots();

  bool gifMode = false;
  if (IsGifName(file)) {
    f.ShowWholePicture(first);
    f.imgBigCur.Tag = 0;
    gifMode = first.FrameCount() > 1;
  }

  const auto key = first.Pixel(first.Width() - 1, first.Height() - 1);
  // Nothing to key out of an unreadable picture.
  f.SetTransparentColor(!Setting.BigCurNoTrans && key.has_value(), key.value_or(f.TransparentColorValue()));

  const TBigCurFilePlan plan =
      PlanBigCurFiles(file, {Setting.BigCurHotPointX, Setting.BigCurHotPointY}, gifMode);
  BigCurSet = plan.Info;
  for (std::size_t s = 1; s < plan.SlotFile.size(); ++s)
    if (!plan.SlotFile[s].empty()) f.BigCurImage[s] = TPicture::FromFile(plan.SlotFile[s]);
}

void LoadMagnifiedCursors(TMV_BigCurF& f) {
  // Copy the system's defaults, not the program's own replacements.
  ForceSysCursor = true;
  if (MV_CursorF) MV_CursorF->HideCursor(false);
  ForceSysCursor = false;

  const int W = GetSystemMetrics(SM_CXCURSOR), H = GetSystemMetrics(SM_CYCURSOR);
  const int k = std::clamp(Setting.BigCurExpRatio, 0, 7) + 2;
  f.SizeTo(W * k, H * k);
  f.UpdateRevDots();

  for (std::size_t i = 0; i < StdCursors.size(); ++i) {
    HCURSOR shared = LoadCursorW(nullptr, MAKEINTRESOURCEW(StdCursors[i].Id));
    HCURSOR c = shared ? CopyIcon(shared) : nullptr;
    if (!c) continue;
    TPicture& pic = f.BigCurImage[i];
    pic = MagnifiedCursor(c, W, H, k);
    ICONINFO ii{};
    if (GetIconInfo(c, &ii)) {
      BigCurHotPoint[i] = {k * static_cast<std::int32_t>(ii.xHotspot), k * static_cast<std::int32_t>(ii.yHotspot)};
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
    DestroyIcon(c);
    if (const auto key = pic.Pixel(pic.Width() - 1, pic.Height() - 1)) f.SetTransparentColor(true, *key);
  }
  BigCurSetReady = true;
}

}  // namespace

TPicture MagnifiedCursor(HCURSOR c, int W, int H, int k) {
  TDib img(W, H), msk(W, H);
  if (!img.Ok() || !msk.Ok()) return {};
  img.Fill(kWhite);
  msk.Fill(kWhite);
  DrawIconEx(img.Dc(), 0, 0, c, W, H, 0, nullptr, DI_IMAGE);
  DrawIconEx(msk.Dc(), 0, 0, c, W, H, 0, nullptr, DI_MASK);
  GdiFlush();

  KeyCursorMask(&img.Word(0, 0), &msk.Word(0, 0), W, H);
  BitBlt(img.Dc(), 0, 0, W, H, msk.Dc(), 0, 0, SRCINVERT);

  TDib big(W * k, H * k);
  if (!big.Ok()) return {};
  SetStretchBltMode(big.Dc(), COLORONCOLOR);
  StretchBlt(big.Dc(), 0, 0, W * k, H * k, img.Dc(), 0, 0, W, H, SRCCOPY);
  const std::string bmp = big.BmpBytes();
  return TPicture::FromBytes(bmp.data(), bmp.size());
}

void LoadBigCursorImages() {
  if (!MV_BigCurF) return;
  TMV_BigCurF& f = *MV_BigCurF;
  f.SetAlphaBlendValue(0);
  BigCurSetReady = false;
  for (TPicture& p : f.BigCurImage) p.Reset();
  BigCurSet = {};
  if (!Setting.BigCurFile.empty() && plat::FileExists(Setting.BigCurFile))
    LoadFilePictures(f);
  else
    LoadMagnifiedCursors(f);
  CursorRefresh = true;
}

