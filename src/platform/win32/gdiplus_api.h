// GDI+'s flat API for the files that draw or decode with it. Windows only.
#pragma once

#include <windows.h>
#include <objidl.h>
// GDI+'s headers want min and max, which NOMINMAX hides.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace G = Gdiplus::DllExports;
