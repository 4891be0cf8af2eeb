// Picture files the Windows-layer tests write: PNG, JPEG and BMP through
// GDI+'s encoders, multi-frame GIFs through a small encoder of our own (GDI+
// writes only one frame), and deliberately broken files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Colour of each pixel of a w x h picture.
using TPixelFn = std::function<COLORREF(int x, int y)>;

// A picture encoded by GDI+; mime is "image/png", "image/jpeg" or "image/bmp".
// Empty when GDI+ has no such encoder. GDI+ must be running.
std::string EncodePicture(int w, int h, const TPixelFn& colour, const wchar_t* mime);

// An animated GIF: every frame w x h, pixels are indexes into a palette of
// four colours.
struct TGifFrame {
  std::vector<std::uint8_t> Index;  // w * h entries, 0..3
};
std::string EncodeGif(int w, int h, const COLORREF (&palette)[4], const std::vector<TGifFrame>& frames);

// A 1-bit BMP of this size, all one colour: small to describe, huge to decode.
std::string MonochromeBmp(int w, int h);
