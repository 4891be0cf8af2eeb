// Puts a wrapper in place of a function this test program imports. The
// program's code is linked into the test executable, so its calls go
// through the executable's import table as the test's own do.
#pragma once

#include <windows.h>

#include <cstddef>

struct ImportWrapper {
  const char* name;  // the imported function's name
  void** real;       // receives the function the table held
  void* wrapper;
};

// Replaces every import named in the list; answers how many were replaced.
int PatchImports(const ImportWrapper* wrappers, std::size_t count);

// An entry for Name, with Real##Name and Wrap##Name declared beside it.
#define IMPORT_WRAPPER(name) \
  ImportWrapper { #name, reinterpret_cast<void**>(&Real##name), reinterpret_cast<void*>(&Wrap##name) }
