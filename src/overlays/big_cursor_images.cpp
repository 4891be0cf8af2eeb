// The big cursor's picture set: built from the configured image files, or
// from the standard cursors magnified when no file is configured. Windows only.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <optional>

#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/cursor_mask.h"
#include "overlays/logic/cursor_set.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/ini.h"
#include "platform/thread_owner.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

bool IsGifName(const std::wstring& file) {
  const std::size_t dot = file.find_last_of(L".\\/");
  if (dot == std::wstring::npos || file[dot] != L'.') return false;
  std::wstring ext = file.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towupper(c));
  return ext == L".GIF";
}

// What a build needs, taken on the main thread; the worker owns it from then on.
struct TBigCurRequest {
  std::wstring File;  // empty: the standard cursors magnified
  plat::Point Hot{};
  bool NoTrans = false;
  int W = 0, H = 0, K = 2;
  std::array<HCURSOR, CursorKindCount> Copies{};  // owned copies of the default cursors
  // The defaults stay in force until the worker has copied them.
  std::unique_ptr<TDefaultsHold> Hold;
  ~TBigCurRequest() {
    for (HCURSOR c : Copies)
      if (c) DestroyIcon(c);
  }
};

// A finished picture set, waiting for the main thread to put it in force.
struct TBigCurBuilt {
  std::array<TPicture, CursorKindCount> Images;
  std::array<TDib, 4> GifPictures;
  TBigCurSetInfo Info;
  int Width = 0, Height = 0;
  std::optional<COLORREF> Key;  // the colour keyed out, when there is one
  bool KeyOn = false;
  TDib Whole;  // a GIF file: its first frame as the picture control shows it
  // The file was refused for its size: nothing to install, the magnified
  // cursors are asked for instead.
  bool TooLarge = false;
  std::wstring File;
};

// A whole picture drawn once on white, as the window shows a GIF file.
TDib WholePicture(const TPicture& pic) {
  if (pic.Empty()) return {};
  TDib d(pic.Width(), pic.Height());
  if (!d.Ok()) return {};
  d.Fill(kWhite);
  pic.DrawScaled(d.Dc(), pic.Width(), pic.Height());
  GdiFlush();
  return d;
}

void BuildFilePictures(const TBigCurRequest& r, TBigCurBuilt& b, const TBuildCancel& cancel) {
  TPicture& first = b.Images[0];
  first = TPicture::FromFile(r.File);
  if (first.TooLarge()) {
    b.TooLarge = true;
    b.File = r.File;
    return;
  }
  b.Width = first.Width();
  b.Height = first.Height();

  bool gifMode = false;
  if (IsGifName(r.File)) {
    b.Whole = WholePicture(first);
    gifMode = first.FrameCount() > 1;
  }
  b.Key = first.Pixel(first.Width() - 1, first.Height() - 1);
  // Nothing to key out of an unreadable picture.
  b.KeyOn = !r.NoTrans && b.Key.has_value();

  const TBigCurFilePlan plan = PlanBigCurFiles(r.File, r.Hot, gifMode);
  b.Info = plan.Info;
  if (gifMode && plan.Info.SetReady) {
    // Each status's file is decoded here, once per load, not when the status changes.
    for (std::size_t s = 0; s < b.GifPictures.size(); ++s) {
      if (cancel()) return;
      const std::wstring& gif = plan.Info.GifFile[s];
      b.GifPictures[s] = gif == r.File ? WholePicture(first) : WholePicture(TPicture::FromFile(gif));
    }
  }
  for (std::size_t s = 1; s < plan.SlotFile.size(); ++s) {
    if (cancel()) return;
    if (!plan.SlotFile[s].empty()) b.Images[s] = TPicture::FromFile(plan.SlotFile[s]);
  }
}

void BuildMagnifiedCursors(TBigCurRequest& r, TBigCurBuilt& b, const TBuildCancel& cancel) {
  if (r.Hold) {
    if (cancel()) return;
    const auto copies = CopyStandardCursors();
    for (std::size_t i = 0; i < copies.size(); ++i) r.Copies[i] = reinterpret_cast<HCURSOR>(copies[i]);
    r.Hold->Release();
  }
  b.Width = r.W * r.K;
  b.Height = r.H * r.K;
  for (std::size_t i = 0; i < StdCursors.size(); ++i) {
    if (cancel()) return;
    HCURSOR c = r.Copies[i];
    if (!c) continue;
    TPicture& pic = b.Images[i];
    pic = MagnifiedCursor(c, r.W, r.H, r.K);
    ICONINFO ii{};
    if (GetIconInfo(c, &ii)) {
      b.Info.HotPoint[i] = {r.K * static_cast<std::int32_t>(ii.xHotspot), r.K * static_cast<std::int32_t>(ii.yHotspot)};
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
    // Every picture sets the key; the last one stays in force.
    if (const auto key = pic.Pixel(pic.Width() - 1, pic.Height() - 1)) {
      b.Key = key;
      b.KeyOn = true;
    }
  }
  b.Info.SetReady = true;
}

// Main thread: the request, with copies of the default cursors when the
// standard cursors are to be magnified.
std::shared_ptr<TBigCurRequest> CaptureBigCurRequest(bool magnified) {
  auto r = std::make_shared<TBigCurRequest>();
  if (!magnified && !Setting.BigCurFile.empty() && plat::FileExists(Setting.BigCurFile)) {
    r->File = Setting.BigCurFile;
    r->Hot = {Setting.BigCurHotPointX, Setting.BigCurHotPointY};
    r->NoTrans = Setting.BigCurNoTrans;
    return r;
  }
  // The worker copies the system's defaults, not the program's own
  // replacements: they stay in force until it has.
  r->Hold = std::make_unique<TDefaultsHold>();
  OwnerWrite(ForceSysCursor, true, TThreadRole::Main, "ForceSysCursor");
  if (MV_CursorF) MV_CursorF->HideCursor(false);
  OwnerWrite(ForceSysCursor, false, TThreadRole::Main, "ForceSysCursor");
  r->W = GetSystemMetrics(SM_CXCURSOR);
  r->H = GetSystemMetrics(SM_CYCURSOR);
  r->K = std::clamp(Setting.BigCurExpRatio, 0, 7) + 2;
  return r;
}

void RequestBigCurSet(bool magnified);

// Main thread, one short step: the finished set replaces the one in force.
void InstallBigCurSet(TBigCurBuilt& b) {
  if (!MV_BigCurF) return;
  if (b.TooLarge) {
    // A picture no one could see at its size: the magnified cursors show
    // instead, and the one in force stays until they are in.
    RequestBigCurSet(true);
    if (BigCurFileTooLarge) BigCurFileTooLarge(b.File);
    return;
  }
  TMV_BigCurF& f = *MV_BigCurF;
  f.SetAlphaBlendValue(0);
  // The pictures replaced are freed on the worker, not here.
  auto old = std::make_shared<TBigCurBuilt>();
  for (std::size_t i = 0; i < b.Images.size(); ++i) {
    old->Images[i] = std::move(f.BigCurImage[i]);
    f.BigCurImage[i] = std::move(b.Images[i]);
  }
  for (std::size_t s = 0; s < b.GifPictures.size(); ++s) {
    old->GifPictures[s] = std::move(f.BigCurGifPicture[s]);
    f.BigCurGifPicture[s] = std::move(b.GifPictures[s]);
  }
  // Handed over, not shared: were a copy left here, the worker might be
  // done with its own first, and the last one, this, would free them here.
  if (f.Builder) f.Builder->Dispose([old = std::move(old)]() mutable { old.reset(); });
  BigCurSet = b.Info;
  f.SizeTo(b.Width, b.Height);
  f.UpdateRevDots();
  if (b.Whole.Ok()) {
    f.ShowWholePicture(b.Whole);
    f.imgBigCur.Tag = 0;
  }
  f.SetTransparentColor(b.KeyOn, b.Key.value_or(f.TransparentColorValue()));
  BigCurFirstSetPending = false;
  OwnerWrite(CursorRefresh, true, TThreadRole::Main, "CursorRefresh");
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

void (*BigCurFileTooLarge)(const std::wstring& file) = nullptr;

namespace {

void RequestBigCurSet(bool magnified) {
  if (!MV_BigCurF || !MV_BigCurF->Builder) return;
  std::shared_ptr<TBigCurRequest> request = CaptureBigCurRequest(magnified);
  MV_BigCurF->Builder->Request([request](const TBuildCancel& cancel) -> TBuildQueue::Install {
    auto built = std::make_shared<TBigCurBuilt>();
    if (request->File.empty())
      BuildMagnifiedCursors(*request, *built, cancel);
    else
      BuildFilePictures(*request, *built, cancel);
    if (cancel()) return nullptr;  // superseded: the pictures go with `built`, here
    return [built] { InstallBigCurSet(*built); };
  });
}

}  // namespace

void LoadBigCursorImages() { RequestBigCurSet(false); }

bool WaitOverlayBuilds(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  auto pending = [] {
    return (MV_CursorF && MV_CursorF->BuildPending()) || (MV_BigCurF && MV_BigCurF->Builder && MV_BigCurF->Builder->Pending());
  };
  while (pending()) {
    if (GetTickCount() - start > timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}
