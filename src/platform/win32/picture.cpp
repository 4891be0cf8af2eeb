// GDI+ pictures held with their bytes, and DIB sections to draw on. Windows only.
#include "platform/win32/picture.h"

#include "platform/win32/gdiplus_api.h"

#include <atomic>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

int Sessions = 0;  // main thread only
ULONG_PTR GdiPlusToken = 0;
// Pictures are decoded on the build workers and freed on the main thread.
std::atomic<int> LiveImages{0};
std::atomic<int> Decodes{0};

Gdiplus::GpBitmap* Bitmap(void* p) { return static_cast<Gdiplus::GpBitmap*>(p); }

// A stream over a private copy of the bytes; the stream frees the copy.
IStream* StreamOver(const void* data, std::size_t size) {
  if (size == 0 || size > static_cast<std::size_t>(MAXDWORD)) return nullptr;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!mem) return nullptr;
  void* p = GlobalLock(mem);
  if (!p) {
    GlobalFree(mem);
    return nullptr;
  }
  std::memcpy(p, data, size);
  GlobalUnlock(mem);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
    GlobalFree(mem);
    return nullptr;
  }
  return stream;
}

}  // namespace

TGdiPlusSession::TGdiPlusSession() {
  if (Sessions++ > 0) return;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&GdiPlusToken, &input, nullptr) != Gdiplus::Ok) GdiPlusToken = 0;
}

TGdiPlusSession::~TGdiPlusSession() {
  if (--Sessions > 0 || !GdiPlusToken) return;
  Gdiplus::GdiplusShutdown(GdiPlusToken);
  GdiPlusToken = 0;
}

bool TGdiPlusSession::Running() { return GdiPlusToken != 0; }

TPicture::TPicture(TPicture&& o) noexcept
    : image_(std::exchange(o.image_, nullptr)),
      bytes_(std::exchange(o.bytes_, nullptr)),
      width_(std::exchange(o.width_, 0)),
      height_(std::exchange(o.height_, 0)),
      tooLarge_(std::exchange(o.tooLarge_, false)) {}

TPicture& TPicture::operator=(TPicture&& o) noexcept {
  if (this != &o) {
    Reset();
    image_ = std::exchange(o.image_, nullptr);
    bytes_ = std::exchange(o.bytes_, nullptr);
    width_ = std::exchange(o.width_, 0);
    height_ = std::exchange(o.height_, 0);
    tooLarge_ = std::exchange(o.tooLarge_, false);
  }
  return *this;
}

void TPicture::Reset() {
  if (image_) {
    G::GdipDisposeImage(Bitmap(image_));
    --LiveImages;
  }
  image_ = nullptr;
  if (bytes_) bytes_->Release();
  bytes_ = nullptr;
  width_ = height_ = 0;
  tooLarge_ = false;
}

int TPicture::LiveCount() { return LiveImages; }

int TPicture::DecodeCount() { return Decodes; }

TPicture TPicture::FromBytes(const void* data, std::size_t size) {
  TPicture pic;
  if (!TGdiPlusSession::Running()) return pic;
  IStream* stream = StreamOver(data, size);
  if (!stream) return pic;
  ++Decodes;
  pic.bytes_ = stream;
  Gdiplus::GpBitmap* bmp = nullptr;
  if (G::GdipCreateBitmapFromStream(stream, &bmp) != Gdiplus::Ok || !bmp) {
    pic.Reset();
    return pic;
  }
  pic.image_ = bmp;
  ++LiveImages;
  UINT w = 0, h = 0;
  G::GdipGetImageWidth(bmp, &w);
  G::GdipGetImageHeight(bmp, &h);
  const bool tooLarge = static_cast<std::int64_t>(w) * h > MaxPixels;
  if (w == 0 || h == 0 || tooLarge) {
    pic.Reset();
    pic.tooLarge_ = tooLarge;
    return pic;
  }
  pic.width_ = static_cast<int>(w);
  pic.height_ = static_cast<int>(h);
  // The decoder may read lazily: make it read the whole picture now, so a
  // file cut short is found at load time and not while drawing.
  Gdiplus::ARGB last = 0;
  if (G::GdipBitmapGetPixel(bmp, pic.width_ - 1, pic.height_ - 1, &last) != Gdiplus::Ok) pic.Reset();
  return pic;
}

TPicture TPicture::FromFile(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::vector<char> bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(f, &size) && size.QuadPart > MaxFileBytes) {
    CloseHandle(f);
    TPicture refused;
    refused.tooLarge_ = true;
    return refused;
  }
  if (size.QuadPart > 0) {
    try {
      bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
      bytes.clear();
    }
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    bytes.resize(read);
  }
  CloseHandle(f);
  return FromBytes(bytes.data(), bytes.size());
}

std::optional<COLORREF> TPicture::Pixel(int x, int y) const {
  if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  Gdiplus::ARGB c = 0;
  if (G::GdipBitmapGetPixel(Bitmap(image_), x, y, &c) != Gdiplus::Ok) return std::nullopt;
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

void TPicture::Turn(TTurn t) {
  if (!image_ || t == TTurn::None) return;
  if (G::GdipImageRotateFlip(Bitmap(image_), static_cast<Gdiplus::RotateFlipType>(t)) != Gdiplus::Ok) return;
  UINT w = 0, h = 0;
  G::GdipGetImageWidth(Bitmap(image_), &w);
  G::GdipGetImageHeight(Bitmap(image_), &h);
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
}

void TPicture::DrawScaled(HDC dc, int w, int h) const {
  if (!image_ || w <= 0 || h <= 0) return;
  Gdiplus::GpGraphics* g = nullptr;
  if (G::GdipCreateFromHDC(dc, &g) != Gdiplus::Ok || !g) return;
  // Whole pixels only: a blended edge pixel would no longer match the key colour.
  G::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor);
  G::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
  G::GdipDrawImageRectRectI(g, Bitmap(image_), 0, 0, w, h, 0, 0, width_, height_, Gdiplus::UnitPixel, nullptr,
                            nullptr, nullptr);
  G::GdipDeleteGraphics(g);
}

unsigned TPicture::FrameCount() const {
  if (!image_) return 0;
  UINT dims = 0;
  if (G::GdipImageGetFrameDimensionsCount(Bitmap(image_), &dims) != Gdiplus::Ok || dims == 0) return 1;
  std::vector<GUID> ids(dims);
  if (G::GdipImageGetFrameDimensionsList(Bitmap(image_), ids.data(), dims) != Gdiplus::Ok) return 1;
  UINT frames = 0;
  if (G::GdipImageGetFrameCount(Bitmap(image_), &ids[0], &frames) != Gdiplus::Ok || frames == 0) return 1;
  return frames;
}

TDib::TDib(int w, int h) {
  if (w <= 0 || h <= 0) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bmp_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp_) return;
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) {
    Free();
    return;
  }
  old_ = SelectObject(dc_, bmp_);
  bits_ = static_cast<std::uint32_t*>(bits);
  w_ = w;
  h_ = h;
}

TDib::~TDib() { Free(); }

TDib::TDib(TDib&& o) noexcept
    : dc_(std::exchange(o.dc_, nullptr)),
      bmp_(std::exchange(o.bmp_, nullptr)),
      old_(std::exchange(o.old_, nullptr)),
      bits_(std::exchange(o.bits_, nullptr)),
      w_(std::exchange(o.w_, 0)),
      h_(std::exchange(o.h_, 0)) {}

TDib& TDib::operator=(TDib&& o) noexcept {
  if (this != &o) {
    Free();
    dc_ = std::exchange(o.dc_, nullptr);
    bmp_ = std::exchange(o.bmp_, nullptr);
    old_ = std::exchange(o.old_, nullptr);
    bits_ = std::exchange(o.bits_, nullptr);
    w_ = std::exchange(o.w_, 0);
    h_ = std::exchange(o.h_, 0);
  }
  return *this;
}

void TDib::Free() {
  if (dc_ && old_) SelectObject(dc_, old_);
  if (dc_) DeleteDC(dc_);
  if (bmp_) DeleteObject(bmp_);
  dc_ = nullptr;
  bmp_ = nullptr;
  old_ = nullptr;
  bits_ = nullptr;
  w_ = h_ = 0;
}

COLORREF TDib::Pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= w_ || y >= h_) return CLR_INVALID;
  GdiFlush();
  const std::uint32_t p = bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void TDib::SetPixelColour(int x, int y, COLORREF c) {
  if (!bits_ || x < 0 || y < 0 || x >= w_ || y >= h_) return;
  GdiFlush();
  bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)] =
      (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
      GetBValue(c);
}

void TDib::Fill(COLORREF c) {
  if (!bits_) return;
  GdiFlush();
  const std::uint32_t p = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                          (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
  std::fill(bits_, bits_ + static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), p);
}

std::string TDib::BmpBytes() const {
  if (!bits_) return {};
  GdiFlush();
  const std::size_t stride = (static_cast<std::size_t>(w_) * 3 + 3) & ~static_cast<std::size_t>(3);
  const std::size_t pixels = stride * static_cast<std::size_t>(h_);
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  fh.bfType = 0x4D42;  // "BM"
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + pixels);
  ih.biSize = sizeof ih;
  ih.biWidth = w_;
  ih.biHeight = h_;  // bottom-up, as BMP files usually are
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biCompression = BI_RGB;
  ih.biSizeImage = static_cast<DWORD>(pixels);
  std::string out(fh.bfOffBits + pixels, '\0');
  std::memcpy(out.data(), &fh, sizeof fh);
  std::memcpy(out.data() + sizeof fh, &ih, sizeof ih);
  for (int y = 0; y < h_; ++y) {
    char* row = out.data() + fh.bfOffBits + static_cast<std::size_t>(h_ - 1 - y) * stride;
    const std::uint32_t* src = bits_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_);
    for (int x = 0; x < w_; ++x) {
      row[x * 3 + 0] = static_cast<char>(src[x] & 0xFF);
      row[x * 3 + 1] = static_cast<char>((src[x] >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((src[x] >> 16) & 0xFF);
    }
  }
  return out;
}
