// The settings window's class: its controls built from the control table,
// the apply routine, the button row and the input aids. The program reaches
// it through setting_window.h; the Windows tests drive it here. Windows only.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/forms.h"
#include "ui/controls.h"
#include "ui/logic/app_list.h"
#include "ui/logic/remap_confirm.h"
#include "ui/logic/setting_controls.h"
#include "ui/string_grid.h"

// Shows a pop-up menu and returns the chosen item's id, 0 for none; the
// tests choose instead of a user.
using TPopupMenuFn = UINT (*)(HMENU menu, POINT screen, HWND owner);
extern TPopupMenuFn SettingPopupMenu;

class TMV_SettingSubF;
// Shows the application entry dialog; the tests fill it in instead of a user.
using TAppEntryShowFn = bool (*)(TMV_SettingSubF& dialog);
extern TAppEntryShowFn AppEntryShow;

// Every message box of the window goes through here, so the tests can
// answer it instead of a user.
using TMessageBoxFn = int (*)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);
extern TMessageBoxFn SettingMessageBox;

// The program's own path, and its folder without the last backslash: the
// help file, the pickers' folders and the start-up shortcut are found there.
std::wstring ExePath();
std::wstring ExeFolder();

// Every open and save dialog of the window goes through here, so the tests
// can pick the file instead of a user. False when the user cancels.
using TFileDialogFn = bool (*)(OPENFILENAMEW& ofn, bool save);
extern TFileDialogFn SettingFileDialog;
// That dialog, off the main thread: it opens in `folder` with `preset`
// (may be empty) chosen; a save adds `defExt` to a name without one.
// Nothing when the user cancels.
std::optional<std::wstring> AskForFile(HWND owner, const wchar_t* filter, const std::wstring& folder,
                                       const std::wstring& preset, bool save, const wchar_t* defExt = nullptr);

// Windows refused the elevated start-up task (access denied); for any other
// error, the second text followed by the error's code.
extern const TTextRef kStartupTaskRefusedText;
extern const TTextRef kStartupTaskFailedText;
// The tray menu's restart could not start the new copy; followed by the
// error's code.
extern const TTextRef kRestartAdminFailedText;
extern const TTextRef kHotKeyDuplicateText;
extern const TTextRef kHelpMissingText;
extern const TTextRef kSaveFailedText;  // followed by the file's path
extern const TTextRef kDefinitionSaveFailedText;  // followed by the file's path
extern const TTextRef kHotKeyRefusedText;  // followed by the hotkeys' names, one a line
// The tray icon's balloon when a wheel-button press lands on a window that
// runs with higher rights than ours (once a session).
extern const TTextRef kUnreachableNoticeTitle;
extern const TTextRef kUnreachableNoticeText;
// The confirmation of a remapped left or right button: its caption, its
// two buttons, and its text with the seconds left before it goes back.
extern const TTextRef kRemapConfirmCaption;
extern const TTextRef kRemapKeepText;
extern const TTextRef kRemapRevertText;
std::wstring RemapConfirmText(int seconds);
extern const TTextRef kBigCurTooLargeText;

// "バージョン：1.0.0.0" from the running executable's fixed file version;
// empty when it has none.
std::wstring GetVersionText();

class TImeMarkEditor;

class TMV_SettingF : public TForm {
 public:
  explicit TMV_SettingF(HWND owner);
  ~TMV_SettingF() override;

  // Fills every control from Setting without applying anything.
  void SettingRefresh();
  // Value labels, enabled and visible states, colour labels' text, the
  // save buttons.
  void ControlStateRefresh();
  // Applies the whole window to Setting and refreshes what depends on it.
  void ComChange();
  // The change event of the control at this index of the table: the same
  // apply, reading back only that control.
  void ComChange(int sender);

  void btnHelpClick();
  void btnMouseClick();
  void btnSaveClick();
  void btnCancelClick();
  void btnCloseClick();

  // Input aids.
  void btnBigCurFileClick();
  // What the open dialog's confirmed path does.
  void BigCurFilePicked(const std::wstring& path);
  // The big cursor refused this file for its size: a file just picked here
  // is told to the user, once.
  void BigCurFileRefused(const std::wstring& path);
  void btnBigCurFileClearClick();
  void btnBigCurHotPointCalcClick();
  void ColourLabelClick(int index);
  // "詳細設定": the key-hide map, modal.
  void btnCursorKeyHideClick();
  void NumberEditExit(int index);
  void btnImeCursorFileClick();
  void ImeCursorFilePicked(const std::wstring& path);

  // Redraws the IME mark previews (the Control Panel refresh calls it too).
  void ImeMarkRefresh();
  // The mark editor, its page built first if it has not been shown yet.
  TImeMarkEditor* ImeMarks();

  // The application list, its page built first if need be.
  TStringGrid* AppGrid();
  // The pop-up menu's rule for a menu opened at this screen point, or from
  // the keyboard (Shift+F10, the menu key).
  TAppMenuRule AppMenuFor(POINT screen, bool fromKeyboard = false) const;
  void PopupMenu1Popup(POINT screen, bool fromKeyboard = false);
  void grdWheelAppListDblClick(POINT client);
  void popAppAddClick();
  void popModClick();
  void popDelClick();
  void btnWheelIniLoadClick();
  void btnWheelIniSaveClick();
  // What the file dialogs' confirmed paths do.
  void WheelIniLoadPicked(const std::wstring& path);
  void WheelIniSavePicked(const std::wstring& path);

  // The controls, parallel to SettingControls(); a place kept for an editor
  // the window does not have yet is an empty disabled frame. A page's
  // controls are made when it is first shown, or asked for here.
  TWinControl* Control(std::string_view name);
  template <class T>
  T* As(std::string_view name) {
    return dynamic_cast<T*>(Control(name));
  }
  // What the controls hold now, in the table's terms (the controls of a
  // page not built yet: what they will be made with).
  TControlValues ReadValues() const;
  void WriteValue(int index, const TControlValue& v);

  TPageControl& Pages() {
    MakeFrame();
    return pages_;
  }
  // All of the page's controls exist and are filled; only then is it shown.
  bool PageBuilt(int page) const {
    return page >= 0 && page < SettingPageCount && built_[static_cast<std::size_t>(page)];
  }
  const TScrollBox& ScrollBox() {
    MakeFrame();
    return scroll_;
  }
  // The frame's steps not taken yet, at once: what the window's callers
  // read is there when they read it.
  void MakeFrame();
  TButton btnHelp, btnMouse, btnSave, btnCancel, btnClose;
  int Dpi() const { return dpi_; }
  // While non-zero, ComChange applies nothing.
  int SuppressFlag = 0;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(MSG& msg) override;
  void HandleDestroyed() override;

 private:
  static constexpr int kDesignW = 740, kDesignH = 530;
  static constexpr int kFirstControlId = 1000;  // then one id per row of the table
  enum : int { idScroll = 10, idPages, idHelp = 100, idMouse, idSave, idCancel, idClose };

  // The frame in the scroll box, in three parts: the tabs with the first
  // empty pages, the other pages, the button row.
  void BuildControls(int part);
  // The frame's steps, each a message's work: the icon and the scroll box,
  // the tabs and pages in two parts, the button row, their places, the
  // window's size and the page selected.
  void FrameStep();
  static constexpr int kFrameSteps = 6;
  static constexpr UINT kFrameStep = WM_APP + 0x30;
  int frameSteps_ = 0;
  int firstPage_ = 0;
  // A page's controls, made once, filled and in their states.
  void BuildPage(int page);
  // A control is made in two pieces: its window, then its font, items and
  // value (a combo box's items and font cost as much as its window).
  void MakeControl(std::size_t index);
  void FillControl(std::size_t index);
  // What a page needs once all its controls exist: every step, or the next;
  // the last step shows it.
  void FinishPage(int page);
  void FinishStep(int page);
  int FinishStepCount(int page) const;
  // Shows the window made hidden by the constructor, without activating
  // it; activating it comes next, then the page rounds.
  void ShowFrame();
  void ActivateFrame();
  static constexpr UINT kShowFrame = WM_APP + 0x31;
  static constexpr UINT kActivateFrame = WM_APP + 0x32;
  // A change remapped the left or right button: asked once the change's
  // own message is done, so no control is left in the middle of one.
  static constexpr UINT kConfirmRemap = WM_APP + 0x33;
  void ConfirmRemap();
  std::optional<TRemapFields> remapBefore_;  // what going back puts back
  // Says why the picked picture file is not shown, outside the big cursor's
  // install step that found it.
  static constexpr UINT kBigCurTooLarge = WM_APP + 0x34;
  // The language changed: the texts follow once the change's notification
  // is over (the language combo's own items are among them).
  static constexpr UINT kFollowLanguage = WM_APP + 0x35;
  std::wstring pickedBigCurFile_;
  // One round of making pages: the page shown first, then the others.
  void BuildInBackground();
  static constexpr UINT_PTR kBuildTimer = 1;
  // A round begins no piece after this long; the piece begun last may add
  // as much again, and the whole must stay well under 30 ms.
  static constexpr double kBuildSliceMs = 12;
  static constexpr UINT kBuildDelayMs = 500;
  // A control that exists; nullptr while its page is not built.
  TWinControl* Built(std::string_view name) const;
  TStringGrid* BuiltAppGrid() const;
  TControlValue ReadValue(std::size_t index) const;
  // ComChange's work from values_ on.
  void Apply();
  // Every text of the window again, in the language now in force, when it
  // differs from the one it shows.
  void FollowLanguage();
  TLanguage language_ = LanguageInForce();
  void CreateAppGrid(HWND parent, int id, const RECT& r, bool enabled);
  void StretchAppGrid();
  void RefreshAppGrid();
  void ReadAppGridInto();
  void MakeFont();
  // A control's place at the current DPI, from the design at 96 dpi.
  RECT ControlRect(const TControlDef& d) const;
  // Fonts, pages and, with placeControls, every control's place for the
  // current DPI (controls are created in their places).
  void Layout(bool placeControls);
  // Client area of the design size at the current DPI, kept on screen.
  void SizeToDesign();
  void ControlStateRefresh(const TControlValues& v);
  void OnCommand(int id, int code, HWND from);
  void OnDpiChanged(int dpi, const RECT& suggested);
  // The font-size edits stand 4 pixels right of their labels' text.
  void PlaceMarkSizeEdits();
  // The duplicate check of Save and Close on the fields' pairs; when it
  // passes they become the pairs the hotkeys are registered with.
  bool TakeHotKeys();
  THotKeyPair PairOfField(const char* name, TShortCut fallback) const;
  int Scale(int v) const { return MulDiv(v, dpi_, 96); }
  RECT ScaleRect(int x, int y, int w, int h) const { return {Scale(x), Scale(y), Scale(x + w), Scale(y + h)}; }

  HWND owner_;
  TImeMarkEditor* ime_ = nullptr;  // the control of pnlImeMark
  HWND lastFocus_ = nullptr;
  bool deleting_ = false;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  TScrollBox scroll_;
  TPageControl pages_;
  std::vector<std::unique_ptr<TWinControl>> ctls_;
  std::vector<bool> filled_;              // font, items and value are in
  std::vector<bool> noHandlerYet_;        // buttons whose window comes later: kept disabled
  std::vector<std::wstring> labelTexts_;  // what each value label was last given
  // What each control holds, as last filled, read or written; for a page
  // not built yet, what its controls will be made with.
  TControlValues values_;
  std::array<bool, SettingPageCount> built_{};
  std::array<int, SettingPageCount> finishSteps_{};
  bool appGridHoldsList_ = false;  // filled from Setting since it was made
  bool imeEnabled_ = true;  // the mark editor's children, as last set
};
