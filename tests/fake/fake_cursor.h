// In-memory stand-in for platform/cursor.h: monitors, the pointer's cursor,
// cursor handles with an owner's ledger, the system cursor slots and a folder
// listing for the file search.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cursor.h"

namespace fake {

struct CursorObject {
  std::wstring what;  // "std 32512", "copy of ...", "variant ...", "resource MARK", "file ..."
  plat::CursorVariantRequest request;  // for variants
  bool marked = false;                 // for variants: the marked picture
};

struct CursorState {
  std::vector<plat::ScreenRect> monitors{{0, 0, 1920, 1080}};
  plat::CursorHandle pointer = 0;
  // The process's shared standard handles (not owned, never destroyed).
  std::map<std::int32_t, plat::CursorHandle> shared;
  // Owned handles still alive.
  std::map<plat::CursorHandle, CursorObject> live;
  // Cursors (by what) whose picture cannot be read: no variants.
  std::set<std::wstring> unreadable;
  std::set<std::wstring> missingResources;
  // Ids whose replacement the system refuses.
  std::set<std::int32_t> refusedIds;
  // What each system cursor slot shows now (the object consumed), by id.
  std::map<std::int32_t, CursorObject> slots;
  std::vector<std::int32_t> replaceCalls;  // ids, in call order, refused ones too
  int restores = 0;
  // Folder listing for FindFirstEntry: full paths in the order the search returns them.
  std::vector<plat::FoundEntry> entries;  // Name holds the full path here
  std::vector<std::wstring> searches;
  int badDestroys = 0;  // destroying a handle that is not owned and alive
  plat::CursorHandle next = 0x5000;
};

extern CursorState Cursors;

// Fresh state with the fourteen standard cursors registered as shared handles.
void ResetCursor();
// Adds a file to the listing and to the file-existence double.
void AddCursorFile(const std::wstring& path);
void AddFolder(const std::wstring& path);

}  // namespace fake
