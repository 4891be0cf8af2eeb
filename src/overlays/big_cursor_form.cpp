// The big cursor window and the drawing the cursor tracker asks of it
// through platform/overlay.h. Windows only.
#include "overlays/big_cursor_form.h"

#include <algorithm>
#include <memory>

#include "overlays/big_cursor_thread.h"
#include "overlays/cross_line_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "platform/ini.h"
#include "platform/overlay.h"
#include "platform/thread_owner.h"

TMV_BigCurF* MV_BigCurF = nullptr;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Design client size; the loader gives the window its picture's size.
constexpr int kDesignWidth = 184, kDesignHeight = 132;

}  // namespace

bool TBigCurPicture::SetSize(int w, int h) {
  if (w == Bitmap.Width() && h == Bitmap.Height() && (Bitmap.Ok() || w == 0 || h == 0)) return true;
  if (w <= 0 || h <= 0) {
    Bitmap = TDib{};
    return true;
  }
  TDib next(w, h);
  if (!next.Ok()) {
    Bitmap = TDib{};
    return false;
  }
  next.Fill(kWhite);
  if (Bitmap.Ok()) BitBlt(next.Dc(), 0, 0, Bitmap.Width(), Bitmap.Height(), Bitmap.Dc(), 0, 0, SRCCOPY);
  Bitmap = std::move(next);
  return true;
}

TMV_BigCurF::TMV_BigCurF() : TForm(L"TMV_BigCurF") {}

TMV_BigCurF::~TMV_BigCurF() { FormDestroy(); }

void TMV_BigCurF::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  StopBigCursorThread();
  if (Builder) Builder->Shutdown();
  for (TPicture& p : BigCurImage) p.Reset();
  for (TDib& d : BigCurGifPicture) d = TDib{};
}

void TMV_BigCurF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_DISABLED;
  p.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE;
  p.Parent = GetDesktopWindow();
  p.Width = kDesignWidth;
  p.Height = kDesignHeight;
}

LRESULT TMV_BigCurF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      // Lives until shut-down frees it, like the own-cursor window.
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_OVERLAY_BUILT:
      if (Builder) Builder->Deliver();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      const TDib& b = imgBigCur.Bitmap;
      if (dc && b.Ok()) BitBlt(dc, 0, 0, b.Width(), b.Height(), b.Dc(), 0, 0, SRCCOPY);
      EndPaint(Handle(), &ps);
      return 0;
    }
    default:
      return TForm::WndProc(msg, wParam, lParam);
  }
}

bool TMV_BigCurF::SizeTo(int w, int h) {
  const bool ok = imgBigCur.SetSize(w, h);
  if (!ok) w = h = 0;
  const RECT r = BoundsRect();
  SetBounds(r.left, r.top, w, h);
  return ok;
}

void TMV_BigCurF::Repaint() {
  InvalidateRect(Handle(), nullptr, FALSE);
  UpdateWindow(Handle());
}

// ChangeCursor reverses the enlarged picture a whole picture-width away from the edge.
void TMV_BigCurF::UpdateRevDots() {
  CheckOwner(TThreadRole::Main, "BigCurRevStaDot, BigCurRevRetDot");
  BigCurRevStaDot = std::max(imgBigCur.Bitmap.Width(), imgBigCur.Bitmap.Height());
  BigCurRevRetDot = Setting.CursorRevRetDot;
}

void TMV_BigCurF::ShowWholePicture(const TDib& pic) {
  if (!pic.Ok() || !SizeTo(pic.Width(), pic.Height())) return;
  BitBlt(imgBigCur.Bitmap.Dc(), 0, 0, pic.Width(), pic.Height(), pic.Dc(), 0, 0, SRCCOPY);
  Repaint();
}

void CreateBigCurWindow() {
  if (MV_BigCurF) return;
  auto form = std::make_unique<TMV_BigCurF>();
  form->CreateHandle();
  MV_BigCurF = form.release();
  MV_BigCurF->SetAlphaBlendValue(0);
  const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int bottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  SetWindowPos(MV_BigCurF->Handle(), nullptr, right + 1, bottom + 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND wnd = MV_BigCurF->Handle();
  MV_BigCurF->Builder = std::make_unique<TBuildQueue>([wnd] { PostMessageW(wnd, WM_OVERLAY_BUILT, 0, 0); });
  // Until the first set is in, the standard cursors show instead.
  BigCurFirstSetPending = true;
  LoadBigCursorImages();
  MV_BigCurF->Show();
  BringToTopMost(MV_BigCurF->Handle());
}

void CreateBigCurForm() {
  if (MV_BigCurF) return;
  CreateBigCurWindow();
  StartBigCursorThread();
}

void FreeBigCurForm() {
  if (!MV_BigCurF) return;
  MV_BigCurF->FormDestroy();
  std::unique_ptr<TMV_BigCurF> form(MV_BigCurF);
  MV_BigCurF = nullptr;
  form.reset();
  BigCurSet = {};
  BigCurFirstSetPending = false;
}

// The window as the cursor tracker sees it.
namespace plat {

namespace {

// The transforms that turn a picture for a reversal status, in order. Each
// sequence is its own inverse except the plain 270-degree turn. Rotating and
// then mirroring is two steps: Wine's combined Rotate270FlipX transposes
// instead.
struct TTurns {
  TTurn First = TTurn::None, Then = TTurn::None;
};
TTurns TurnFor(std::int32_t status, bool rotate) {
  switch (status & 3) {
    case 1: return {TTurn::MirrorLR};
    case 2: return {rotate ? TTurn::Rotate270 : TTurn::FlipTB};
    case 3: return rotate ? TTurns{TTurn::Rotate270, TTurn::MirrorLR} : TTurns{TTurn::Rotate180};
    default: return {};
  }
}
TTurns UndoFor(std::int32_t status, bool rotate) {
  if ((status & 3) == 2 && rotate) return {TTurn::Rotate90};
  return TurnFor(status, rotate);
}

void DrawMark(TMV_BigCurF& f, std::int32_t status, bool rotate, const BigCursorMark& mark) {
  HDC dc = f.imgBigCur.Bitmap.Dc();
  if (!dc || mark.Text.empty()) return;
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = -MulDiv(mark.Points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  lf.lfWidth = 0;
  // Antialiased edges would blend with the key colour and fringe the mark.
  lf.lfQuality = NONANTIALIASED_QUALITY;
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const int len = static_cast<int>(mark.Text.size());
  SIZE ext{};
  GetTextExtentPoint32W(dc, mark.Text.c_str(), len, &ext);
  const Point at = BigCursorMarkOrigin(status, rotate, {f.imgBigCur.Bitmap.Width(), f.imgBigCur.Bitmap.Height()},
                                       {mark.X, mark.Y}, {ext.cx, ext.cy});
  // A white halo on a white key colour would be keyed out.
  SetTextColor(dc, f.TransparentColorValue() == kWhite ? RGB(255, 255, 254) : kWhite);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) TextOutW(dc, at.x + dx, at.y + dy, mark.Text.c_str(), len);
  SetTextColor(dc, kBlack);
  TextOutW(dc, at.x, at.y, mark.Text.c_str(), len);
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
}

}  // namespace

std::uint8_t BigCursorAlpha() { return MV_BigCurF ? MV_BigCurF->AlphaBlendValue() : 0; }

void SetBigCursorAlpha(std::uint8_t alpha) {
  // Every update states the opacity; writing it is a round trip to the display.
  if (MV_BigCurF && MV_BigCurF->AlphaBlendValue() != alpha) MV_BigCurF->SetAlphaBlendValue(alpha);
}

Size BigCursorWindowSize() {
  if (!MV_BigCurF) return {};
  const RECT r = MV_BigCurF->BoundsRect();
  return {r.right - r.left, r.bottom - r.top};
}

void MoveBigCursor(std::int32_t left, std::int32_t top) {
  if (MV_BigCurF)
    SetWindowPos(MV_BigCurF->Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RaiseBigCursor() {
  // The cross lines are raised after it in the same update.
  if (MV_BigCurF)
    KeepTopMost(MV_BigCurF->Handle(), {MV_CrossLineH ? MV_CrossLineH->Handle() : nullptr,
                                       MV_CrossLineV ? MV_CrossLineV->Handle() : nullptr});
}

Size BigCursorPictureSize(int slot) {
  if (!MV_BigCurF || slot < 0 || slot >= CursorKindCount) return {};
  const TPicture& p = MV_BigCurF->BigCurImage[static_cast<std::size_t>(slot)];
  return {p.Width(), p.Height()};
}

void DrawBigCursorPicture(int slot, std::int32_t status, bool rotate, const BigCursorMark* mark) {
  if (!MV_BigCurF || slot < 0 || slot >= CursorKindCount) return;
  TMV_BigCurF& f = *MV_BigCurF;
  TPicture& pic = f.BigCurImage[static_cast<std::size_t>(slot)];
  const bool swap = rotate && ((status & 3) == 2 || (status & 3) == 3);
  const int w = swap ? pic.Height() : pic.Width(), h = swap ? pic.Width() : pic.Height();
  const bool sized = f.SizeTo(w, h);
  f.UpdateRevDots();
  if (!sized) return;
  const TTurns turn = TurnFor(status, rotate), undo = UndoFor(status, rotate);
  pic.Turn(turn.First);
  pic.Turn(turn.Then);
  pic.DrawScaled(f.imgBigCur.Bitmap.Dc(), w, h);
  if (mark) DrawMark(f, status, rotate, *mark);
  f.Repaint();
  pic.Turn(undo.First);
  pic.Turn(undo.Then);
}

void ShowBigCursorGif(std::int32_t status) {
  if (!MV_BigCurF || !BigCurSetReady || status < 0 || status > 3) return;
  TMV_BigCurF& f = *MV_BigCurF;
  if (f.imgBigCur.Tag == status) return;
  f.imgBigCur.Tag = status;
  const std::wstring& file = BigCurGifFile[static_cast<std::size_t>(status)];
  if (file.empty() || !FileExists(file)) return;
  // Decoded when the set was loaded; one that could not be keeps the
  // previous picture.
  f.ShowWholePicture(f.BigCurGifPicture[static_cast<std::size_t>(status)]);
}

}  // namespace plat
