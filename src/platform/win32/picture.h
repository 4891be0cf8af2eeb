// Pictures for the big cursor: GDI+ images decoded from bytes the picture
// keeps in memory, and plain 32-bit DIB sections to draw on. Windows only.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// GDI+ runs while at least one session object lives; the first starts it,
// the last shuts it down. Images must be gone before the last session ends.
class TGdiPlusSession {
 public:
  TGdiPlusSession();
  ~TGdiPlusSession();
  TGdiPlusSession(const TGdiPlusSession&) = delete;
  TGdiPlusSession& operator=(const TGdiPlusSession&) = delete;
  static bool Running();
};

// The standard rotate/flip transforms, rotations clockwise (GDI+'s values).
enum class TTurn : int {
  None = 0,
  Rotate90 = 1,
  Rotate180 = 2,
  Rotate270 = 3,
  MirrorLR = 4,  // RotateNoneFlipX
  FlipTB = 6,    // RotateNoneFlipY
};

// A decoded picture and the bytes it was decoded from. GDI+ may keep reading
// the bytes for as long as the image lives, so both go together: the image
// is freed first, then its bytes.
class TPicture {
 public:
  // Pictures larger than this many pixels are refused (TooLarge): each takes
  // four bytes a pixel decoded, again as the window's bitmap and again while
  // turning, fourteen of them must fit a 32-bit process, and no pointer
  // needs more.
  static constexpr std::int64_t MaxPixels = 2048 * 2048;
  // Files larger than this are not read: no picture within MaxPixels needs it.
  static constexpr std::int64_t MaxFileBytes = 64 << 20;

  TPicture() = default;
  ~TPicture() { Reset(); }
  TPicture(TPicture&& other) noexcept;
  TPicture& operator=(TPicture&& other) noexcept;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Empty when the bytes are no picture the decoder reads in full (a file
  // cut short included), or a too large one (then TooLarge says so).
  static TPicture FromBytes(const void* data, std::size_t size);
  static TPicture FromFile(const std::wstring& path);

  bool Empty() const { return image_ == nullptr; }
  // Refused for its size: more than MaxPixels, or a file over MaxFileBytes.
  bool TooLarge() const { return tooLarge_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // RGB colour of one pixel (alpha dropped); nothing outside or when empty.
  std::optional<COLORREF> Pixel(int x, int y) const;
  // Turns the picture in place; width and height follow.
  void Turn(TTurn t);
  // Draws the whole picture over (0, 0, w, h) of dc, pixel for pixel when the
  // sizes agree, blended over what is there where the picture is translucent.
  void DrawScaled(HDC dc, int w, int h) const;
  // Frames of an animated picture (1 for a still one, 0 when empty).
  unsigned FrameCount() const;
  void Reset();

  // Images alive in the process, to find leaks.
  static int LiveCount();
  // Pictures decoded since the start, to see that nothing decodes twice.
  static int DecodeCount();

 private:
  void* image_ = nullptr;    // GpBitmap*
  IStream* bytes_ = nullptr;  // over the private copy of the file
  int width_ = 0, height_ = 0;
  bool tooLarge_ = false;
};

// A top-down 32-bit DIB section selected into its own memory DC; pixels are
// 0x00RRGGBB words. Width or height 0 makes an empty one.
class TDib {
 public:
  TDib() = default;
  TDib(int w, int h);
  ~TDib();
  TDib(const TDib&) = delete;
  TDib& operator=(const TDib&) = delete;
  TDib(TDib&& other) noexcept;
  TDib& operator=(TDib&& other) noexcept;

  bool Ok() const { return dc_ != nullptr; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  HDC Dc() const { return dc_; }
  // COLORREF of a pixel, after GdiFlush; CLR_INVALID outside.
  COLORREF Pixel(int x, int y) const;
  void SetPixelColour(int x, int y, COLORREF c);
  void Fill(COLORREF c);
  // Unchecked word of a pixel, for loops; call GdiFlush after GDI drew.
  std::uint32_t& Word(int x, int y) {
    return bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
  }
  std::uint32_t Word(int x, int y) const {
    return bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
  }
  // The picture as a BMP file (24 bits a pixel).
  std::string BmpBytes() const;

 private:
  void Free();
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int w_ = 0, h_ = 0;
};
