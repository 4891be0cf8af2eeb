// The cross lines: two one-pixel top-most click-through windows through the
// pointer, each showing the screen under it inverted. Opacity carries the
// state: 0 hidden and parked beyond the virtual desktop, 255 shown. Win32 only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/win32/forms.h"
#include "platform/win32/picture.h"

class TMV_CrossLineF : public TForm {
 public:
  TMV_CrossLineF();
  ~TMV_CrossLineF() override;

  // Copies the screen rectangle (x, y, width, height) of screen into the
  // picture at (0, 0), inverted; the picture takes that size.
  void CaptureInverted(HDC screen, int x, int y, int width, int height);
  // Puts the picture on the window now.
  void PaintNow();

  // The picture as the window paints it: its size and one pixel as 0xRRGGBB.
  SIZE PictureSize() const { return {FPicture.Width(), FPicture.Height()}; }
  std::uint32_t PicturePixel(int x, int y) const;
  // Sets one pixel of the picture (0xRRGGBB); nothing outside it.
  void SetPicturePixel(int x, int y, std::uint32_t rgb);

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowPicture(HDC dc);

  TDib FPicture;
};

extern TMV_CrossLineF* MV_CrossLineH;  // horizontal, one pixel high
extern TMV_CrossLineF* MV_CrossLineV;  // vertical, one pixel wide

// Creates each window that does not exist yet, hidden and parked.
void CreateCrossLineForms();
// Frees both; nothing for a window that does not exist.
void FreeCrossLineForms();
