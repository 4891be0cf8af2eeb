// Counts the GDI objects (and icons and cursors) this test program holds,
// by its own creation and deletion calls: the program's code is linked into
// the test executable, so its calls go through the executable's import
// table, where the census puts counting wrappers. Unlike GetGuiResources,
// which answers 0 under Wine, this counts there as on Windows. What GDI+
// allocates inside itself is not seen; the pictures have their own count.
#pragma once

#include <windows.h>

namespace gdi_census {

// Puts the wrappers in place (once); false when the import table could not
// be patched, and then every count stays 0.
bool Install();
// Objects made through the wrapped calls and not yet deleted.
int LiveGdiObjects();
// Every object made through the wrapped calls since Install.
int GdiObjectsMade();
int LiveIcons();
// DCs taken with GetDC and not released.
int HeldDcs();

}  // namespace gdi_census
