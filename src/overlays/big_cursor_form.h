// The big cursor window: a top-most, click-through layered window that shows
// an enlarged picture of the pointer, and the picture set it draws from
// (image files, a numbered set, a GIF set by reversal status, or the standard
// cursors magnified). Windows only.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "overlays/logic/build_queue.h"
#include "platform/win32/forms.h"
#include "platform/win32/picture.h"
#include "settings/setting.h"

// The picture the window shows: a bitmap of the window's size and, in GIF
// mode, the reversal status whose file it holds.
struct TBigCurPicture {
  TDib Bitmap;
  int Tag = 0;
  // A new size keeps what fits of the old picture and whitens the rest, as a
  // picture control's bitmap does; the same size keeps it all.
  bool SetSize(int w, int h);
};

class TMV_BigCurF : public TForm {
  // First, so that it ends last, after every image.
  TGdiPlusSession gdiPlus_;

 public:
  TMV_BigCurF();
  ~TMV_BigCurF() override;

  // Stops the tracker, then frees each slot's image and its bytes.
  void FormDestroy();

  TBigCurPicture imgBigCur;
  // By cursor index of the standard cursor table; slot 0 also holds a single picture.
  std::array<TPicture, CursorKindCount> BigCurImage;
  // GIF sets: each reversal status's file as shown, drawn once when the set
  // is loaded; empty where the file could not be decoded.
  std::array<TDib, 4> BigCurGifPicture;
  // Builds the picture sets on a worker; the form installs what it finishes.
  std::unique_ptr<TBuildQueue> Builder;

  // Gives the window and its picture this size, keeping the window's place.
  // False when the picture's bitmap cannot be made (then both are 0x0).
  bool SizeTo(int w, int h);
  void Repaint();
  // The picture's size as ChangeCursor reads it from the settings.
  void UpdateRevDots();
  // A whole file's picture (a GIF's first frame) as drawn on white; the
  // window takes its size. An empty one changes nothing.
  void ShowWholePicture(const TDib& pic);

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool destroyed_ = false;
};

extern TMV_BigCurF* MV_BigCurF;

// The window with its picture set, parked beyond the virtual desktop, shown
// and top-most; nothing if it exists. Does not start the tracker.
void CreateBigCurWindow();
// CreateBigCurWindow, then the tracker.
void CreateBigCurForm();
// Stops the tracker, frees the pictures, then the window; nothing if it does not exist.
void FreeBigCurForm();
// Asks the worker for the picture set the settings describe; the set in force
// stays until the new one is installed. A picture file refused for its size
// (TPicture::TooLarge) gives the magnified cursors. Main thread only.
void LoadBigCursorImages();
// Told, on the main thread, of a picture file refused for its size once the
// magnified cursors were asked for in its place (the settings window says
// why to the user who chose it). Empty: nobody is told.
extern void (*BigCurFileTooLarge)(const std::wstring& file);
// One cursor drawn W x H on a key colour, then enlarged k times, as the
// magnified set holds it.
TPicture MagnifiedCursor(HCURSOR cursor, int W, int H, int k);
