// The settings window's application list: the grid, its pop-up menu, Add,
// Modify, Delete through the entry dialog, and definition files. Windows only.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <optional>

#include "ui/app_entry_dialog.h"
#include "ui/logic/app_list.h"
#include "ui/off_main_thread.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"

TAppEntryShowFn AppEntryShow = [](TMV_SettingSubF& f) { return f.ShowModal(); };

TPopupMenuFn SettingPopupMenu = [](HMENU menu, POINT screen, HWND owner) {
  // TPM_RETURNCMD hands the chosen id back instead of sending WM_COMMAND. The ids 1 and 2 equal
  // IDOK and IDCANCEL, so as a command, Modify would reach OnCommand as Escape and close the
  // window.
  return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr));
};

TFileDialogFn SettingFileDialog = [](OPENFILENAMEW& ofn, bool save) {
  return (save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != FALSE;
};

std::optional<std::wstring> AskForFile(HWND owner, const wchar_t* filter, const std::wstring& folder,
                                       const std::wstring& preset, bool save, const wchar_t* defExt) {
  std::wstring file(MAX_PATH * 4, L'\0');
  // At most 1039 of the 1040 characters are filled, so a terminating null remains; an empty preset
  // leaves an empty string.
  preset.copy(file.data(), std::min(preset.size(), file.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_EXPLORER |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (save) ofn.lpstrDefExt = defExt;
  // The lambda borrows ofn and the buffer behind lpstrFile; both outlive it because the call
  // returns only after the dialog's thread has ended.
  if (!RunDialogOffMainThread(owner, [&] { return SettingFileDialog(ofn, save); })) return std::nullopt;
  // Cuts the buffer at the first null, so the returned string's size is the path's length and not
  // 1040.
  file.resize(wcslen(file.c_str()));
  return file;
}

namespace {

enum : UINT { idPopAppAdd = 1, idPopMod, idPopDel };


// The definition file's open or save dialog, starting beside the executable.
std::optional<std::wstring> PickDefinitionFile(HWND owner, bool save) {
  return AskForFile(owner, TxFilter(TText::IniFilter).c_str(), ExeFolder(), L"", save, L"ini");
}

}  // namespace

TStringGrid* TMV_SettingF::AppGrid() { return As<TStringGrid>("grdWheelAppList"); }

// Unlike AppGrid, this builds nothing and gives nullptr while the page has no grid, so layout and
// refresh code can call it at any time.
TStringGrid* TMV_SettingF::BuiltAppGrid() const { return dynamic_cast<TStringGrid*>(Built("grdWheelAppList")); }

void TMV_SettingF::CreateAppGrid(HWND parent, int id, const RECT& r, bool enabled) {
  auto grid = std::make_unique<TStringGrid>();
  grid->SetCreateState(enabled, true);
  TStringGrid::TOptions o;
  o.Cols = AppGridCols;
  o.FixedRows = 1;
  o.FixedCols = 0;
  o.DesignRowHeight = 16;
  o.DesignColWidths = {150, 130, 200, 80, 80};
  o.RowSelect = true;
  grid->Create(parent, id, r, o, dpi_);
  for (int c = 0; c < AppGridCols; ++c) grid->Model().SetCell(c, 0, AppGridHeaders[c]);
  TStringGrid* g = grid.get();
  g->OnContextMenu = [this](POINT screen, bool fromKeyboard) { PopupMenu1Popup(screen, fromKeyboard); };
  g->OnDblClick = [this](POINT client) { grdWheelAppListDblClick(client); };
  // Ownership moves to the slot for this id, and g stays valid because only the pointer moves.
  // StretchAppGrid looks the grid up by name, so the slot must be filled first.
  ctls_[static_cast<std::size_t>(id - kFirstControlId)] = std::move(grid);
  StretchAppGrid();
}

// The first column takes whatever the others leave of the grid's width.
void TMV_SettingF::StretchAppGrid() {
  TStringGrid* g = BuiltAppGrid();
  if (!g) return;
  g->SetDpi(dpi_);
  RECT rc{};
  GetClientRect(g->Handle(), &rc);
  int rest = 0;
  for (int c = 1; c < AppGridCols; ++c) rest += g->ColWidth(c);
  // The spare pixels are converted back to the 96 dpi design: 300 spare at 144 dpi give 200. With
  // less than 150 design units left, the column keeps 150 and the columns together exceed the
  // client width.
  const int first = MulDiv(std::max(0, static_cast<int>(rc.right) - rest - 1), 96, dpi_);
  g->SetDesignColWidth(0, std::max(150, first));
}

void TMV_SettingF::RefreshAppGrid() {
  if (TStringGrid* g = BuiltAppGrid()) {
    FillAppGrid(Setting.WheelAppList, g->Model());
    g->Refresh();
    // From here on ReadAppGridInto may copy the grid back into Setting.
    appGridHoldsList_ = true;
  }
}

// A grid made in the background is empty until its page is finished; read
// then, it would empty the list.
void TMV_SettingF::ReadAppGridInto() {
  TStringGrid* g = BuiltAppGrid();
  if (g && appGridHoldsList_) ReadAppGrid(g->Model(), Setting.WheelAppList);
}

TAppMenuRule TMV_SettingF::AppMenuFor(POINT screen, bool fromKeyboard) const {
  TStringGrid* g = BuiltAppGrid();
  if (!g) return {};
  POINT client = screen;
  ScreenToClient(g->Handle(), &client);
  // The row starts at -1, meaning no row, until CellAt finds one under the point.
  int col = -1, row = -1;
  g->CellAt(client, col, row);
  return AppMenuRule(g->Model(), fromKeyboard || g->LastInteractionWasKey(), row);
}

void TMV_SettingF::PopupMenu1Popup(POINT screen, bool fromKeyboard) {
  TStringGrid* g = AppGrid();
  if (!g) return;
  // A menu from the keyboard opens below the current row, where the point
  // would name the next one: the current row is the one meant.
  const TAppMenuRule m = AppMenuFor(screen, fromKeyboard);
  // Modify and Delete act on the model's current row, so the row the menu was opened for is
  // selected before the menu shows. A negative row leaves the selection alone.
  if (m.Row >= 0) g->SelectCell(g->Model().Col(), m.Row);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, idPopAppAdd, AppMenuCaptions[amAdd]);
  AppendMenuW(menu, MF_STRING | (m.CanModify ? 0 : MF_GRAYED), idPopMod, AppMenuCaptions[amModify]);
  AppendMenuW(menu, MF_STRING | (m.CanDelete ? 0 : MF_GRAYED), idPopDel, AppMenuCaptions[amDelete]);
  const UINT cmd = SettingPopupMenu(menu, screen, Handle());
  DestroyMenu(menu);
  switch (cmd) {
    case idPopAppAdd: popAppAddClick(); break;
    case idPopMod: popModClick(); break;
    case idPopDel: popDelClick(); break;
    default: break;
  }
}

void TMV_SettingF::grdWheelAppListDblClick(POINT client) {
  TStringGrid* g = AppGrid();
  if (!g) return;
  int col = -1, row = -1;
  g->CellAt(client, col, row);
  if (!DoubleClickOpensEntry(g->Model(), row)) return;
  // popModClick takes its entry from the current row, so the row under the pointer is made current
  // first.
  g->SelectCell(g->Model().Col(), row);
  popModClick();
}

void TMV_SettingF::popAppAddClick() {
  TMV_SettingSubF f(Handle(), 0, dpi_);
  if (!AppEntryShow(f)) return;
  Setting.Changing = true;
  AddAppEntry(Setting.WheelAppList, EntryFromInput(f.Input()));
  SettingRefresh();
  // The row count is read after SettingRefresh has refilled the controls, and the last row is then
  // selected.
  if (TStringGrid* g = AppGrid()) g->SelectCell(g->Model().Col(), g->Model().RowCount() - 1);
}

void TMV_SettingF::popModClick() {
  TStringGrid* g = AppGrid();
  if (!g) return;
  const int r = g->Model().Row();
  // Grid rows and list indices are the same number, and row 0 is the fixed header, so list element
  // 0 is not edited here. With three elements, rows 1 and 2 pass.
  if (r < 1 || r >= static_cast<int>(Setting.WheelAppList.size())) return;
  TMV_SettingSubF f(Handle(), r, dpi_);
  f.Fill(Setting.WheelAppList[static_cast<std::size_t>(r)]);
  if (!AppEntryShow(f)) return;
  Setting.Changing = true;
  Setting.WheelAppList[static_cast<std::size_t>(r)] = EntryFromInput(f.Input());
  SettingRefresh();
}

void TMV_SettingF::popDelClick() {
  TStringGrid* g = AppGrid();
  // Element 0 shares its index with the header row, so a list of one has nothing to delete; with
  // two elements, one can go.
  if (!g || Setting.WheelAppList.size() <= 1) return;
  Setting.Changing = true;
  DeleteAppEntry(Setting.WheelAppList, g->Model().Row());
  SettingRefresh();
}

void TMV_SettingF::btnWheelIniLoadClick() {
  if (const auto file = PickDefinitionFile(Handle(), false)) WheelIniLoadPicked(*file);
}

// Reading and parsing a long file runs on a worker; only the finished list is
// installed here.
void TMV_SettingF::WheelIniLoadPicked(const std::wstring& path) {
  Setting.Changing = true;
  std::vector<TACFAppList> list;
  bool read = false;
  // The worker fills a local list, so messages dispatched meanwhile still see the old one. When
  // reading fails, the list in Setting stays as it was.
  RunOffMainThread(Handle(), [&] { read = LoadAppListFile(path, list); });
  if (!read) return;
  Setting.WheelAppList = std::move(list);
  SettingRefresh();
}

void TMV_SettingF::btnWheelIniSaveClick() {
  if (const auto file = PickDefinitionFile(Handle(), true)) WheelIniSavePicked(*file);
}

void TMV_SettingF::WheelIniSavePicked(const std::wstring& path) {
  const std::vector<TACFAppList> list = Setting.WheelAppList;
  bool saved = false;
  RunOffMainThread(Handle(), [&] { saved = SaveAppListFile(path, list); });
  if (!saved)
    SettingMessageBox(Handle(), (std::wstring(kDefinitionSaveFailedText) + path).c_str(), Tx(TText::ErrorCaption),
                      MB_OK | MB_ICONERROR);
}
