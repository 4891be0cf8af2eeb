/*
 * Walks the running executable's import descriptors, compares each function imported by name with
 * the list, and swaps the address in its slot after handing the old one to the caller, so that a
 * wrapper can still reach the real function.
 */
#include "import_patch.h"

#include <cstring>

int PatchImports(const ImportWrapper* wrappers, std::size_t count) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return 0;
  int patched = 0;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
    // The loader overwrites the FirstThunk slots with addresses, so names can be read only from
    // this second table.
    if (!d->OriginalFirstThunk) continue;
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      const char* name = reinterpret_cast<const char*>(byName->Name);
      for (std::size_t i = 0; i < count; ++i) {
        const ImportWrapper& w = wrappers[i];
        if (std::strcmp(name, w.name) != 0) continue;
        DWORD old = 0;
        // The slot may be read-only, so it is made writable just for the swap. If that is refused,
        // it stays unchanged and uncounted.
        if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) break;
        *w.real = reinterpret_cast<void*>(slots->u1.Function);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(w.wrapper);
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        ++patched;
        break;
      }
    }
  }
  return patched;
}
