// The start-up shortcut with real shell links, in scratch folders standing
// in for the Startup folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "ui/startup_shortcut.h"
#include "win_test_util.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Writes and reads links without the code under test.
class TestLink {
 public:
  TestLink() : com_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&link_));
    if (link_) link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_));
  }
  ~TestLink() {
    if (file_) file_->Release();
    if (link_) link_->Release();
    if (SUCCEEDED(com_)) CoUninitialize();
  }
  bool Write(const std::wstring& path, const std::wstring& target) {
    return file_ && SUCCEEDED(link_->SetPath(target.c_str())) && SUCCEEDED(file_->Save(path.c_str(), TRUE));
  }
  std::wstring WorkingDir(const std::wstring& path) {
    wchar_t buf[MAX_PATH] = {};
    if (!file_ || FAILED(file_->Load(path.c_str(), STGM_READ))) return L"<no link>";
    link_->GetWorkingDirectory(buf, MAX_PATH);
    return buf;
  }

 private:
  HRESULT com_;
  IShellLinkW* link_ = nullptr;
  IPersistFile* file_ = nullptr;
};

std::vector<std::wstring> FilesIn(const std::wstring& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

bool SameFile(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Wine reads a loaded link's path back from its ANSI copy, so the
// scratch folders' Japanese names come back as '?'; the file name, which is
// all the matching looks at, is ASCII here and comes back whole.
bool IsTargetOf(const std::wstring& target, std::wstring exe) {
  if (UnderWine())
    for (wchar_t& c : exe)
      if (c > 0x7F) c = L'?';
  return SameFile(target, exe);
}

class StartupShortcutWin : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's folder in ASCII: Wine gives a link's target back through
    // its ANSI copy (see IsTargetOf), which no full path would match.
    bin_ = std::make_unique<ScratchDir>(L"Program");
    copy_ = std::make_unique<ScratchDir>(L"\u30B3\u30D4\u30FC");
    up_ = std::make_unique<ScratchDir>(L"\u30B9\u30BF\u30FC\u30C8\u30A2\u30C3\u30D7");
    exe_ = bin_->File(L"Movaly.exe");
    WriteBytes(exe_, "MZ");
    WriteBytes(bin_->File(L"Other.exe"), "MZ");
    WriteBytes(copy_->File(L"MOVALY.EXE"), "MZ");
  }
  std::wstring Up(const std::wstring& name) const { return up_->File(name); }

  std::unique_ptr<ScratchDir> bin_, copy_, up_;
  std::wstring exe_;
  TestLink links_;
};

TEST_F(StartupShortcutWin, CreatedLinkPointsAtTheProgramAndIsFoundAndDeleted) {
  CreateShortcutIn(exe_, L"Movaly", up_->Path());
  ASSERT_EQ(FilesIn(up_->Path()), std::vector<std::wstring>{L"Movaly.lnk"});
  EXPECT_TRUE(IsTargetOf(GetShortcutTarget(Up(L"Movaly.lnk")), exe_));
  EXPECT_TRUE(SameFile(links_.WorkingDir(Up(L"Movaly.lnk")), bin_->Path()));
  // The found path is built from the lower-cased name.
  EXPECT_EQ(FindShortcutTo(exe_, up_->Path()), up_->Path() + L"\\movaly.lnk");
  EXPECT_EQ(FindShortcutTo(exe_, up_->Path() + L"\\"), up_->Path() + L"\\movaly.lnk");

  DeleteShortcutIn(exe_, up_->Path());
  EXPECT_TRUE(FilesIn(up_->Path()).empty());
  EXPECT_EQ(FindShortcutTo(exe_, up_->Path()), L"");
}

// Each Save removes one shortcut to this program, its own name first, then
// one the user renamed; shortcuts to another copy or program stay, even one
// called as the program's own.
TEST_F(StartupShortcutWin, OnlyShortcutsToThisProgramAreDeletedItsOwnFirst) {
  ASSERT_TRUE(links_.Write(Up(L"\u81EA\u52D5\u8D77\u52D5.lnk"), exe_));
  ASSERT_TRUE(links_.Write(Up(L"Old copy.lnk"), copy_->File(L"MOVALY.EXE")));
  ASSERT_TRUE(links_.Write(Up(L"Other.lnk"), bin_->File(L"Other.exe")));
  ASSERT_TRUE(links_.Write(Up(L"Movaly.lnk"), exe_));

  DeleteShortcutIn(exe_, up_->Path());
  EXPECT_EQ(FilesIn(up_->Path()),
            (std::vector<std::wstring>{L"Old copy.lnk", L"Other.lnk", L"\u81EA\u52D5\u8D77\u52D5.lnk"}));
  DeleteShortcutIn(exe_, up_->Path());
  EXPECT_EQ(FilesIn(up_->Path()), (std::vector<std::wstring>{L"Old copy.lnk", L"Other.lnk"}));
  DeleteShortcutIn(exe_, up_->Path());
  EXPECT_EQ(FilesIn(up_->Path()), (std::vector<std::wstring>{L"Old copy.lnk", L"Other.lnk"}));

  ASSERT_TRUE(links_.Write(Up(L"Movaly.lnk"), copy_->File(L"MOVALY.EXE")));
  EXPECT_EQ(FindShortcutTo(exe_, up_->Path()), L"");
  DeleteShortcutIn(exe_, up_->Path());
  EXPECT_EQ(FilesIn(up_->Path()), (std::vector<std::wstring>{L"Movaly.lnk", L"Old copy.lnk", L"Other.lnk"}));
}

TEST_F(StartupShortcutWin, CreatingOverAnExistingLinkReplacesIt) {
  ASSERT_TRUE(links_.Write(Up(L"Movaly.lnk"), bin_->File(L"Other.exe")));
  CreateShortcutIn(exe_, L"Movaly", up_->Path());
  EXPECT_EQ(FilesIn(up_->Path()), std::vector<std::wstring>{L"Movaly.lnk"});
  EXPECT_TRUE(IsTargetOf(GetShortcutTarget(Up(L"Movaly.lnk")), exe_));
}

TEST_F(StartupShortcutWin, FilesThatAreNoVisibleLinksNeverMatch) {
  // A text file under a link's name that spells out the program's path,
  // an empty one, and a real link the user hid.
  WriteBytes(Up(L"Movaly.lnk"), "C:\\Apps\\Movaly.exe\r\n");
  WriteBytes(Up(L"empty.lnk"), "");
  ASSERT_TRUE(links_.Write(Up(L"hidden.lnk"), exe_));
  SetFileAttributesW(Up(L"hidden.lnk").c_str(), FILE_ATTRIBUTE_HIDDEN);
  CreateDirectoryW(Up(L"movaly.exe").c_str(), nullptr);

  EXPECT_EQ(GetShortcutTarget(Up(L"Movaly.lnk")), L"");
  EXPECT_EQ(GetShortcutTarget(Up(L"empty.lnk")), L"");
  EXPECT_EQ(GetShortcutTarget(Up(L"missing.lnk")), L"");
  EXPECT_EQ(FindShortcutTo(exe_, up_->Path()), L"");
  DeleteShortcutIn(exe_, up_->Path());
  EXPECT_EQ(FilesIn(up_->Path()), (std::vector<std::wstring>{L"Movaly.lnk", L"empty.lnk", L"hidden.lnk"}));
  EXPECT_TRUE(Exists(Up(L"movaly.exe")));
}

TEST_F(StartupShortcutWin, AMissingProgramOrNameChangesNothing) {
  const std::wstring gone = bin_->File(L"Gone.exe");
  ASSERT_TRUE(links_.Write(Up(L"Gone.lnk"), gone));
  struct Case {
    const char* what;
    std::wstring exe, name;
  };
  const Case cases[] = {
      {"program deleted", gone, L"Gone"},
      {"a folder, not a program", bin_->Path(), L"Movaly"},
      {"no link name", exe_, L""},
  };
  for (const Case& c : cases) {
    CreateShortcutIn(c.exe, c.name, up_->Path());
    DeleteShortcutIn(c.exe, up_->Path());
    EXPECT_EQ(FilesIn(up_->Path()), std::vector<std::wstring>{L"Gone.lnk"}) << c.what;
  }
}

TEST_F(StartupShortcutWin, SpecialFolderFormsResolveTheFolder) {
  EXPECT_FALSE(SpecialFolderPath(CSIDL_STARTUP).empty());
  // A folder inside the user profile that no desktop integration watches.
  const std::wstring folder = SpecialFolderPath(CSIDL_TEMPLATES);
  ASSERT_FALSE(folder.empty());
  const std::wstring name = L"MovalyShortcutTest" + std::to_wstring(GetCurrentProcessId());
  const std::wstring exe = bin_->File(name + L".exe");
  WriteBytes(exe, "MZ");
  const std::wstring link = folder + L"\\" + name + L".lnk";

  CreateStartupShortcut(exe, name, CSIDL_TEMPLATES);
  ASSERT_TRUE(Exists(link));
  EXPECT_TRUE(IsTargetOf(GetShortcutTarget(link), exe));
  DeleteStartupShortcut(exe, CSIDL_TEMPLATES);
  EXPECT_FALSE(Exists(link));

  // A folder number the shell does not know: nothing happens.
  EXPECT_EQ(SpecialFolderPath(0x7F), L"");
  CreateStartupShortcut(exe, name, 0x7F);
  DeleteStartupShortcut(exe, 0x7F);
}

// The routines start COM for themselves and leave the thread's COM state as
// they found it, whichever model the caller chose or none.
TEST_F(StartupShortcutWin, ComStateOfTheCallingThreadIsKept) {
  HRESULT afterNone = E_FAIL, afterFree = E_FAIL;
  std::wstring foundNone, foundFree;
  std::thread([&] {
    CreateShortcutIn(exe_, L"Movaly", up_->Path());
    foundNone = FindShortcutTo(exe_, up_->Path());
    // Left initialised in the apartment model, this would refuse the free one.
    afterNone = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(afterNone)) CoUninitialize();
  }).join();
  DeleteShortcutIn(exe_, up_->Path());
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CreateShortcutIn(exe_, L"Movaly", up_->Path());
    foundFree = FindShortcutTo(exe_, up_->Path());
    CoUninitialize();
    afterFree = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(afterFree)) CoUninitialize();
  }).join();

  EXPECT_EQ(foundNone, up_->Path() + L"\\movaly.lnk");
  EXPECT_EQ(afterNone, S_OK);
  EXPECT_EQ(foundFree, up_->Path() + L"\\movaly.lnk");
  EXPECT_EQ(afterFree, S_OK);
}

}  // namespace
