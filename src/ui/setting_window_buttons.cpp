// The settings window's button row: Save, Revert, Close, Help and the mouse
// properties; the hot-key duplicate check; the version text. Windows only.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "platform/win32/picture.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"
#include "ui/ime_mark_editor.h"
#include "ui/off_main_thread.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "ui/logic/startup_plan.h"
#include "ui/startup_shortcut.h"
#include "ui/startup_task.h"

TMessageBoxFn SettingMessageBox = [](HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
  return MessageBoxW(owner, text, caption, flags);
};

const TTextRef kStartupTaskRefusedText{TText::StartupTaskRefused};
const TTextRef kRestartAdminFailedText{TText::RestartAdminFailed};
const TTextRef kStartupTaskFailedText{TText::StartupTaskFailed};
const TTextRef kHotKeyDuplicateText{TText::HotKeyDuplicate};
const TTextRef kHelpMissingText{TText::HelpMissing};
const TTextRef kSaveFailedText{TText::SaveFailed};
const TTextRef kUnreachableNoticeTitle{TText::UnreachableTitle};
const TTextRef kUnreachableNoticeText{TText::UnreachableText};
const TTextRef kRemapConfirmCaption{TText::RemapCaption};
const TTextRef kRemapKeepText{TText::RemapKeep};
const TTextRef kRemapRevertText{TText::RemapRevert};

std::wstring RemapConfirmText(int seconds) { return TxFill(TText::RemapText, std::to_wstring(seconds)); }

const TTextRef kDefinitionSaveFailedText{TText::DefinitionSaveFailed};
const TTextRef kHotKeyRefusedText{TText::HotKeyRefused};

void TellRefusedHotKeys(HWND owner, unsigned refused) {
  if (!refused) return;
  // Named as the window's labels name them.
  const struct {
    THotKeyRow row;
    const char* label;
  } rows[] = {{hkTerm, "lblTermHotKey"}, {hkHook, "lblHookHotKey"}, {hkBigCur, "lblBigCurHotkey"}};
  std::wstring text(kHotKeyRefusedText);
  for (const auto& r : rows)
    if ((refused & r.row) && ControlIndex(r.label) >= 0)
      text += SettingControls()[static_cast<std::size_t>(ControlIndex(r.label))].Caption + L"\r\n";
  SettingMessageBox(owner, text.c_str(), Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
const TTextRef kBigCurTooLargeText{TText::BigCurTooLarge};
static_assert(TPicture::MaxPixels == 2048 * 2048 && TPicture::MaxFileBytes == 64 << 20,
              "the text above names the limits");

std::wstring ExePath() {
  std::wstring buf(MAX_PATH * 4, L'\0');
  buf.resize(GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size())));
  return buf;
}

std::wstring ExeFolder() {
  const std::wstring path = ExePath();
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

namespace {

std::wstring StartupRefusedText(std::int32_t hr) {
  if (hr == E_ACCESSDENIED) return std::wstring(kStartupTaskRefusedText);
  wchar_t code[32];
  swprintf(code, std::size(code), L"0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(hr)));
  return std::wstring(kStartupTaskFailedText) + TxFill(TText::ErrorCode, code);
}

// From the arrangement the file had to the one it has now; the task's
// answer, 0 when everything was done.
std::int32_t ChangeStartupAsChosen(const TACFSetting& s) {
  const std::wstring exe = ExePath();
  TStartupOps ops;
  ops.CreateShortcut = [&] { CreateStartupShortcut(exe, L"Movaly", CSIDL_STARTUP); };
  ops.DeleteShortcut = [&] { DeleteStartupShortcut(exe, CSIDL_STARTUP); };
  ops.CreateTask = [&] {
    return static_cast<std::int32_t>(StartupTaskApi.Register(kStartupTaskName, StartupTaskXml(exe, CurrentUserSid())));
  };
  ops.DeleteTask = [&] { return static_cast<std::int32_t>(StartupTaskApi.Delete(kStartupTaskName)); };
  return ChangeStartup(StartupKindOf(s.WinStartupSave, s.WinStartupAdminSave),
                       StartupKindOf(s.WinStartup, s.WinStartupAdmin), ops);
}

}  // namespace

std::wstring GetVersionText() {
  const std::wstring exe = ExePath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  if (size == 0) return {};
  std::wstring block(size / sizeof(wchar_t) + 1, L'\0');
  if (!GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info || len < sizeof *info)
    return {};
  wchar_t text[64];
  swprintf(text, std::size(text), L"%d.%d.%d.%d", static_cast<int>(info->dwFileVersionMS >> 16),
           static_cast<int>(info->dwFileVersionMS & 0xFFFF), static_cast<int>(info->dwFileVersionLS >> 16),
           static_cast<int>(info->dwFileVersionLS & 0xFFFF));
  return Tx(TText::VersionPrefix) + std::wstring(text);
}

// What is checked is what is registered: the pairs from the fields, taken
// over only when no two of them are one combination.
bool TMV_SettingF::TakeHotKeys() {
  const THotKeyPair term = PairOfField("hotTermHotKey", Setting.TermHotKeyValue);
  const THotKeyPair hook = PairOfField("hotHookHotKey", Setting.HookHotKeyValue);
  const THotKeyPair big = PairOfField("hotBigCurHotkey", Setting.BigCurHotKeyValue);
  if (HotKeysCollide(term, hook, big)) {
    SettingMessageBox(Handle(), kHotKeyDuplicateText, Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
    return false;
  }
  Setting.TermHotKeyModi = term.Modi;
  Setting.TermHotKeyCode = term.Code;
  Setting.HookHotKeyModi = hook.Modi;
  Setting.HookHotKeyCode = hook.Code;
  Setting.BigCurHotKeyModi = big.Modi;
  Setting.BigCurHotKeyCode = big.Code;
  return true;
}

// From the field itself, as the registration wants it; from what it will
// be made with while its page is not built; from the stored shortcut if
// the table has no such field.
THotKeyPair TMV_SettingF::PairOfField(const char* name, TShortCut fallback) const {
  const int i = ControlIndex(name);
  const auto k = static_cast<std::size_t>(i);
  if (i >= 0 && filled_[k])
    if (auto* f = dynamic_cast<THotKeyField*>(ctls_[k].get())) return HotKeyPairOf(f->Raw());
  if (i >= 0) return HotKeyPairOf(RawHotKeyOf(static_cast<TShortCut>(values_[static_cast<std::size_t>(i)].Number)));
  return HotKeyPairOf(RawHotKeyOf(fallback));
}

void TMV_SettingF::btnSaveClick() {
  if (!TakeHotKeys()) return;
  // Composing and replacing a file with a long list takes longer than the
  // main thread may hold: a worker writes a copy of the record.
  const TACFSetting record = Setting;
  const std::wstring file = IniFileName;
  bool saved = false;
  RunOffMainThread(Handle(), [&] { saved = SaveSettingTo(record, file); });
  // The start-up arrangement follows the file, never ahead of it. What
  // Windows refuses stays as it was, and the file is written again to say so.
  std::int32_t refused = 0;
  if (saved) {
    RunOffMainThread(Handle(), [&] { refused = ChangeStartupAsChosen(record); });
    if (refused) {
      Setting.WinStartup = Setting.WinStartupSave;
      Setting.WinStartupAdmin = Setting.WinStartupAdminSave;
      const TACFSetting kept = Setting;
      RunOffMainThread(Handle(), [&] { saved = SaveSettingTo(kept, file); });
    }
    Setting.WinStartupSave = Setting.WinStartup;
    Setting.WinStartupAdminSave = Setting.WinStartupAdmin;
  }
  if (saved) Setting.Changing = false;
  if (refused)
    SettingRefresh();
  else
    ControlStateRefresh();
  if (refused) SettingMessageBox(Handle(), StartupRefusedText(refused).c_str(), Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
  // A failed save leaves Changing set; the user must know
  // that nothing reached the file, and keeps both buttons to try again.
  if (Setting.Changing)
    SettingMessageBox(Handle(), (std::wstring(kSaveFailedText) + IniFileName).c_str(), Tx(TText::ErrorCaption),
                      MB_OK | MB_ICONERROR);
}

void TMV_SettingF::btnCancelClick() {
  const bool hookKind = Setting.UseHookExW;
  TACFSetting loaded;
  const TACFSetting from = Setting;
  const bool paused = HookPaused;
  RunOffMainThread(Handle(), [&] { loaded = LoadedSetting(from); });
  InstallSetting(std::move(loaded));
  // The file's values come back; a pause of the hotkey goes on.
  SuspendHooks(paused);
  SettingRefresh();
  FollowLanguage();
  // The hooks in force are of the kind the box last applied; the stored
  // kind must not wait for the next start.
  if (Setting.UseHookExW != hookKind && SettingHost.ReinstallHooks) SettingHost.ReinstallHooks();
  if (MV_CursorF) {
    MV_CursorF->CursorInitialization();  // the set in force stays until the new one is in
  }
  ImeMarkRefresh();
  LoadBigCursorImages();
}

void TMV_SettingF::btnCloseClick() {
  LastSettingPage = pages_.ActivePage();
  // A mark editor not filled yet holds no choice of the user's.
  if (ime_ && PageBuilt(tsIme)) LastImeMarkDraw = ime_->DrawOn();
  // The hotkeys come back as the fields show them: checked as registered.
  if (!TakeHotKeys()) return;
  DestroyWindow(Handle());
}

void TMV_SettingF::btnHelpClick() {
  // Only beside the program: never a file of that name in the current folder.
  const std::wstring folder = ExeFolder();
  const std::wstring help = folder + L"\\Movaly.html";
  const DWORD a = GetFileAttributesW(help.c_str());
  if (folder.empty() || a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) {
    SettingMessageBox(Handle(), kHelpMissingText, Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
    return;
  }
  ShellExecuteW(Handle(), nullptr, help.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
}

void TMV_SettingF::btnMouseClick() {
  // By its full path in the system folder, so no control.exe of the current
  // folder or the search path is started instead.
  wchar_t sys[MAX_PATH];
  const UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  const std::wstring folder(sys, n);
  const std::wstring exe = folder + L"\\control.exe";
  std::wstring cmd = L"\"" + exe + L"\" main.cpl";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}
