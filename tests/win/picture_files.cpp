// Picture files for the Windows-layer tests.
#include "picture_files.h"

#include "platform/win32/gdiplus_api.h"

#include <cstring>

namespace {

bool EncoderFor(const wchar_t* mime, CLSID& clsid) {
  UINT count = 0, bytes = 0;
  if (G::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<char> buf(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
  if (G::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mime) == 0) {
      clsid = codecs[i].Clsid;
      return true;
    }
  return false;
}

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// GIF image data with every pixel a literal code: a clear code before every
// two pixels keeps the dictionary, and so the code width (3 bits), from growing.
std::string GifLzw(const std::vector<std::uint8_t>& index) {
  constexpr unsigned kClear = 4, kEnd = 5, kWidth = 3;
  std::string packed;
  unsigned acc = 0, bits = 0;
  auto emit = [&](unsigned code) {
    acc |= code << bits;
    bits += kWidth;
    while (bits >= 8) {
      packed += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (i % 2 == 0) emit(kClear);
    emit(index[i] & 3u);
  }
  emit(kEnd);
  if (bits > 0) packed += static_cast<char>(acc & 0xFF);
  std::string out;
  out += static_cast<char>(2);  // minimum code size
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
    out += static_cast<char>(n);
    out.append(packed, at, n);
  }
  out += '\0';
  return out;
}

}  // namespace

std::string EncodePicture(int w, int h, const TPixelFn& colour, const wchar_t* mime) {
  CLSID clsid{};
  if (!EncoderFor(mime, clsid)) return {};
  Gdiplus::GpBitmap* bmp = nullptr;
  if (G::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &bmp) != Gdiplus::Ok) return {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      G::GdipBitmapSetPixel(bmp, x, y, 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  std::string out;
  IStream* stream = nullptr;
  if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
    if (G::GdipSaveImageToStream(bmp, stream, &clsid, nullptr) == Gdiplus::Ok) {
      HGLOBAL mem = nullptr;
      STATSTG st{};
      if (SUCCEEDED(GetHGlobalFromStream(stream, &mem)) && SUCCEEDED(stream->Stat(&st, STATFLAG_NONAME))) {
        const char* p = static_cast<const char*>(GlobalLock(mem));
        out.assign(p, static_cast<std::size_t>(st.cbSize.QuadPart));
        GlobalUnlock(mem);
      }
    }
    stream->Release();
  }
  G::GdipDisposeImage(bmp);
  return out;
}

std::string EncodeGif(int w, int h, const COLORREF (&palette)[4], const std::vector<TGifFrame>& frames) {
  std::string s = "GIF89a";
  Put16(s, static_cast<unsigned>(w));
  Put16(s, static_cast<unsigned>(h));
  s += static_cast<char>(0x91);  // global table of 4 colours
  s += '\0';
  s += '\0';
  for (COLORREF c : palette) {
    s += static_cast<char>(GetRValue(c));
    s += static_cast<char>(GetGValue(c));
    s += static_cast<char>(GetBValue(c));
  }
  for (const TGifFrame& f : frames) {
    s += "\x21\xF9\x04";  // graphic control: 0.1 s, no transparency
    s += '\0';
    Put16(s, 10);
    s += '\0';
    s += '\0';
    s += '\x2C';
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, static_cast<unsigned>(w));
    Put16(s, static_cast<unsigned>(h));
    s += '\0';
    s += GifLzw(f.Index);
  }
  s += '\x3B';
  return s;
}

std::string MonochromeBmp(int w, int h) {
  const std::size_t stride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  const DWORD palette = 2 * sizeof(RGBQUAD);
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih + palette;
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + stride * static_cast<std::size_t>(h));
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 1;
  ih.biCompression = BI_RGB;
  std::string s(fh.bfSize, '\0');
  std::memcpy(s.data(), &fh, sizeof fh);
  std::memcpy(s.data() + sizeof fh, &ih, sizeof ih);
  const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::memcpy(s.data() + sizeof fh + sizeof ih, colours, palette);
  return s;
}
