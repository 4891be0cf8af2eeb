// Cursors, monitors and the pointer: what the cursor set needs from the
// system. Portable declarations; the Win32 build implements them with user32
// and gdi32, the native tests with an in-memory double. Cursor handles are
// integers; 0 is "no cursor".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

using CursorHandle = std::uintptr_t;

struct ScreenRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom one past the last pixel
};

// Bounds of the monitor nearest to the screen point.
ScreenRect NearestMonitorBounds(std::int32_t x, std::int32_t y);
int MonitorCount();
// The displays changed: the next MonitorCount reads the system again.
void DisplaysChanged();

// The cursor the pointer shows now; 0 when none is shown.
CursorHandle PointerCursor();
// The process's shared handle of a standard system cursor (OCR_* id); not owned.
CursorHandle SharedSystemCursor(std::int32_t id);
// An owned copy of a cursor (of an animated one, its first frame); 0 on failure.
CursorHandle DuplicateCursor(CursorHandle cursor);
// An owned cursor from the program's resources at the default cursor size; 0 on failure.
CursorHandle LoadResourceCursor(const wchar_t* name);
// An owned cursor from a .cur or .ani file; 0 on failure.
CursorHandle LoadCursorFileHandle(const std::wstring& path);
void DestroyCursorHandle(CursorHandle cursor);

// Replaces the system cursor id by the cursor. On success the system owns the
// handle; on failure the caller still does.
bool ReplaceSystemCursor(CursorHandle cursor, std::int32_t id);
// Puts the user's cursor scheme back in force.
void RestoreSystemCursors();

// One entry of a file search, as the system's find-first call returns it.
struct FoundEntry {
  std::wstring Name;  // without folder
  bool IsFolder = false;
};
// The first entry matching a pattern with wildcards, or nothing.
std::optional<FoundEntry> FindFirstEntry(const std::wstring& pattern);

// How to build one variant of a cursor.
struct CursorVariantRequest {
  bool Mirror = false;      // left to right
  bool Flip = false;        // top to bottom
  std::wstring Mark;        // drawn on the marked image unless empty
  std::int32_t MarkX = 0, MarkY = 0;
  std::int32_t MarkPoints = 0;  // font size
  bool MarkTurns = false;   // the mark is mirrored and flipped with the cursor
  std::uintptr_t Window = 0;  // its monitor gives the cursor size

  bool operator==(const CursorVariantRequest&) const = default;
};

struct CursorVariant {
  CursorHandle Plain = 0;
  CursorHandle Marked = 0;  // the very handle Plain when there is no mark
};

// Builds the plain and the marked variant of source for each request, in
// order; nothing for every request when the source's picture cannot be read.
// One call per source: its picture is read and drawn once for all of them.
std::vector<std::optional<CursorVariant>> BuildCursorVariants(CursorHandle source,
                                                              const std::vector<CursorVariantRequest>& requests);

}  // namespace plat
