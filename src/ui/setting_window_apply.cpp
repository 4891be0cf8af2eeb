// The settings window's two directions between controls and Setting: filling,
// applying with its side effects, the state refresh, and the input aids that
// change several controls and then apply once. Windows only.
#include <windows.h>
#include <commdlg.h>

#include <optional>

#include "hooks/hook_state.h"
#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/ini.h"
#include "platform/win32/picture.h"
#include "settings/setting.h"
#include "settings/system_params.h"
#include "ui/ime_mark_editor.h"
#include "ui/logic/ime_marks.h"
#include "ui/keyboard_form.h"
#include "ui/off_main_thread.h"
#include "ui/remap_confirm_dialog.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "platform/thread_owner.h"

namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The path must name something that exists and is not a folder. The attribute call fails for a
// missing file, so a stale path from the settings ends up as false here.
bool IsFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return !path.empty() && a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The open dialog of the file pickers: the current file preselected in its
// folder, else the subfolder beside the executable, else the executable's
// folder. Nothing when the user cancels.
std::optional<std::wstring> PickFile(HWND owner, const std::wstring& current, const wchar_t* subfolder,
                                     const wchar_t* filter) {
  // A current file of C:\a\b.cur opens the dialog in C:\a. A current file that has since gone
  // falls through to the two default folders.
  if (IsFile(current))
    return AskForFile(owner, filter, current.substr(0, current.find_last_of(L"\\/")), current, false);
  const std::wstring exe = ExeFolder();
  const std::wstring sub = exe + L"\\" + subfolder;
  return AskForFile(owner, filter, IsFolder(sub) ? sub : exe, L"", false);
}

}  // namespace

// Call this only for an index marked in filled_: the pointer is used without a null test. The
// casts are unchecked too and rest on MakeControl creating the class that belongs to each Kind.
// Kinds without a value, such as labels and buttons, give a default TControlValue.
TControlValue TMV_SettingF::ReadValue(std::size_t i) const {
  TWinControl* c = ctls_[i].get();
  TControlValue v;
  switch (SettingControls()[i].Kind) {
    case TCtl::CheckBox: v.Number = static_cast<TCheckBox*>(c)->Checked() ? 1 : 0; break;
    case TCtl::TrackBar: v.Number = static_cast<TTrackBar*>(c)->Position(); break;
    case TCtl::Combo: v.Number = static_cast<TComboBox*>(c)->ItemIndex(); break;
    case TCtl::HotKey: v.Number = ShortCutOfRaw(static_cast<THotKeyField*>(c)->Raw()); break;
    case TCtl::NumberEdit:
    case TCtl::PathEdit: v.Text = c->Text(); break;
    case TCtl::ColourLabel: v.Number = static_cast<TColor>(static_cast<TColourLabel*>(c)->Colour()); break;
    default: break;
  }
  return v;
}

TControlValues TMV_SettingF::ReadValues() const {
  // Starting from the record keeps the values of controls on pages not built yet. Starting from
  // blanks would make the next Apply overwrite their settings.
  TControlValues v = values_;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (filled_[i]) v[i] = ReadValue(i);
  return v;
}

void TMV_SettingF::WriteValue(int index, const TControlValue& v) {
  const auto i = static_cast<std::size_t>(index);
  // The record is written before the control is looked at, so a control made later still gets this
  // value: FillControl passes values_ back in here. FillControl sets filled_ first, or the test
  // below would turn its own call away.
  values_[i] = v;
  TWinControl* c = ctls_[i].get();
  if (!c || !filled_[i]) return;  // it takes the value when it is filled
  switch (SettingControls()[i].Kind) {
    case TCtl::CheckBox: static_cast<TCheckBox*>(c)->SetChecked(v.Number != 0); break;
    case TCtl::TrackBar: static_cast<TTrackBar*>(c)->SetPosition(v.Number); break;
    case TCtl::Combo: static_cast<TComboBox*>(c)->SetItemIndex(v.Number); break;
    case TCtl::HotKey: static_cast<THotKeyField*>(c)->SetRaw(RawHotKeyOf(static_cast<TShortCut>(v.Number))); break;
    case TCtl::NumberEdit:
    case TCtl::PathEdit: c->SetText(v.Text); break;
    case TCtl::ColourLabel: static_cast<TColourLabel*>(c)->SetColour(static_cast<COLORREF>(v.Number)); break;
    default: break;
  }
}

void TMV_SettingF::SettingRefresh() {
  // Writing to the controls can notify like a user's change. Without the flag, ComChange would
  // apply a half-written mix of old and new values to Setting. It is a counter, so suppressed
  // sections may nest.
  ++SuppressFlag;
  const TControlValues v = ValuesFromSetting(Setting);
  for (std::size_t i = 0; i < v.size() && i < ctls_.size(); ++i) WriteValue(static_cast<int>(i), v[i]);
  RefreshAppGrid();
  if (ime_) ime_->Fill();
  --SuppressFlag;
  // WriteValue has just brought values_ up to date, so nothing needs reading back from the
  // controls.
  ControlStateRefresh(values_);
}

void TMV_SettingF::ControlStateRefresh() {
  values_ = ReadValues();
  ControlStateRefresh(values_);
}

// Each change of a window's state is a round of messages, several of them
// through the server under Wine: only what differs is changed, and only
// the controls that exist.
void TMV_SettingF::ControlStateRefresh(const TControlValues& v) {
  const auto& defs = SettingControls();
  bool disabled = false;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    TWinControl* c = ctls_[i].get();
    if (!c) continue;
    const TControlDef& d = defs[i];
    if (d.Kind == TCtl::ValueLabel) {
      std::wstring text = ValueLabelText(d, Setting);
      // The last text set is kept in labelTexts_, so an unchanged label costs no window message.
      if (text != labelTexts_[i]) {
        c->SetText(text);
        labelTexts_[i] = std::move(text);
      }
    }
    const TControlState st = ControlStateOf(d, v, Setting);
    const bool enabled = st.Enabled && !noHandlerYet_[i] && d.Kind != TCtl::Placeholder;
    if (c->Enabled() != enabled) {
      c->SetEnabled(enabled);
      // Only a change from enabled to disabled counts. A refresh that disables nothing returns
      // before the focus check.
      disabled = disabled || !enabled;
    }
    c->SetVisible(st.Visible);
    if (d.Kind == TCtl::ColourLabel) {
      auto* l = static_cast<TColourLabel*>(c);
      // The text turns black or white to stay readable on the label's colour, so it has to be
      // chosen again after each colour change.
      l->SetTextColour(DarkTextOn(static_cast<TColor>(l->Colour())) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
  }
  if (ime_ && ime_->Enabled() != imeEnabled_) {
    imeEnabled_ = ime_->Enabled();
    ime_->SetEnabledAll(imeEnabled_);
    disabled = disabled || !imeEnabled_;
  }
  const bool changed = SaveButtonsEnabled(Setting);
  // Both buttons are tested, so they are brought back in step even if just one of them differs.
  if (btnSave.Enabled() != changed || btnCancel.Enabled() != changed) {
    btnSave.SetEnabled(changed);
    btnCancel.SetEnabled(changed);
    disabled = disabled || !changed;
  }
  // A control that has just been disabled under the keyboard hands the
  // focus on, or the keyboard would reach nothing.
  if (!disabled) return;
  HWND f = GetFocus();
  if (f && IsChild(Handle(), f) && !IsWindowEnabled(f))
    if (HWND next = GetNextDlgTabItem(Handle(), f, FALSE)) {
      SetFocus(next);
      // The next control in tab order may lie outside the visible part of the scrolled content.
      scroll_.ScrollIntoView(next);
    }
}

// Reads every filled control, then applies once. The file pickers use it after changing several
// fields under SuppressFlag.
void TMV_SettingF::ComChange() {
  if (SuppressFlag) return;
  values_ = ReadValues();
  Apply();
}

// The one control that changed is read back: every other one holds what
// the last fill, read or write left in values_.
void TMV_SettingF::ComChange(int sender) {
  const auto i = static_cast<std::size_t>(sender);
  // A negative sender, one past the table or one not filled yet cannot be read singly, so the full
  // read takes over.
  if (sender < 0 || i >= ctls_.size() || !filled_[i]) return ComChange();
  // Read before the flag is tested: values_ must follow the control even while applying is
  // suppressed.
  values_[i] = ReadValue(i);
  if (SuppressFlag) return;
  Apply();
}

void TMV_SettingF::Apply() {
  const TControlValues& v = values_;
  const TApplyPlan plan = PlanApply(v, Setting);
  const bool paused = HookPaused;
  if (plan.RestartRegChange && SettingHost.RestartRegChange) SettingHost.RestartRegChange();
  if (plan.ResetCrossLineToggle) OwnerWrite(CrossLineToggle, false, TThreadRole::Main, "CrossLineToggle");
  if (plan.ResetAjustToggle) CursorAjustToggle = false;
  if (plan.ResetSlowToggle) CursorSlowToggle = false;
  Setting.Changing = true;
  const TRemapFields remapBefore = RemapFieldsOf(Setting);
  SettingFromValues(v, Setting);
  ReadAppGridInto();
  // The controls edit what the hotkey will resume; the pause goes on.
  SuspendHooks(paused);
  UpdateButtonMessages();
  PublishTrackerSetting();
  // A remap the pause holds off is not in force: nothing to confirm yet.
  if (!HookPaused && !remapBefore_ && RemapNeedsConfirm(remapBefore, Setting)) {
    remapBefore_ = remapBefore;
    PostMessageW(Handle(), kConfirmRemap, 0, 0);
  }
  ControlStateRefresh(v);
  if (plan.ImeCursorChanged && MV_CursorF) {
    MV_CursorF->CursorInitialization();  // the set in force stays until the new one is in
  }
  POINT p{};
  if (plan.OrientationChanged && MV_CursorF && GetCursorPos(&p)) MV_CursorF->ChangeCursor(p.x, p.y);
  if (plan.BigCursorChanged) LoadBigCursorImages();
  if (plan.MarksRedraw) OwnerWrite(CursorRefresh, true, TThreadRole::Main, "CursorRefresh");
  if (plan.HookKindChanged && SettingHost.ReinstallHooks) SettingHost.ReinstallHooks();
  if (LanguageInForce() != language_) PostMessageW(Handle(), kFollowLanguage, 0, 0);
}

// The remap is in force while the question stands, so the user can try it
// on another window; going back puts the page's remap fields back.
void TMV_SettingF::ConfirmRemap() {
  if (!remapBefore_) return;
  const bool keep = AskToKeepRemap(Handle(), dpi_);
  const TRemapFields before = *remapBefore_;
  remapBefore_.reset();
  if (keep) return;
  PutRemapFields(before, Setting);
  UpdateButtonMessages();
  PublishTrackerSetting();
  SettingRefresh();
}

void TMV_SettingF::NumberEditExit(int index) {
  const TControlDef& d = SettingControls()[static_cast<std::size_t>(index)];
  TWinControl* c = ctls_[static_cast<std::size_t>(index)].get();
  if (!c) return;  // not made yet, so never left
  const std::wstring text = c->Text();
  // As a string_view the name is compared by its characters; comparing the raw pointers would not
  // do that.
  const std::string_view name = d.Name;
  const std::wstring fixed = name == "edtImeCaretMaxLen" ? ImeCaretMaxLenTextOnExit(text)
                             : name == "edtImeMarkNSiz"  ? NormalMarkSizeOnExit(text)
                             : name == "edtImeMarkBSiz"  ? BigMarkSizeOnExit(text)
                                                         : NumberTextOnExit(text);
  // Text that needs no correction is left alone, so merely leaving the field applies nothing.
  if (fixed != text) {
    c->SetText(fixed);
    ComChange(index);
  }
  // The previews' font follows the normal marks' size.
  if (name == "edtImeMarkNSiz") ImeMarkRefresh();
}

void TMV_SettingF::ImeMarkRefresh() {
  if (ime_) ime_->ImeMarkRefresh();
}

void TMV_SettingF::btnImeCursorFileClick() {
  auto* edit = Control("edtImeCursorFile");
  if (!edit) return;
  if (const auto file = PickFile(Handle(), edit->Text(), L"ImeCursor", TxFilter(TText::CursorFilter).c_str()))
    ImeCursorFilePicked(*file);
}

void TMV_SettingF::ImeCursorFilePicked(const std::wstring& path) {
  auto* edit = Control("edtImeCursorFile");
  // Picking the same file again applies nothing and so does not mark the settings as changed.
  if (!edit || path == edit->Text()) return;
  // The apply sees the new file and rebuilds the cursor set.
  ++SuppressFlag;
  edit->SetText(path);
  --SuppressFlag;
  ComChange();
}

void TMV_SettingF::btnBigCurFileClick() {
  auto* edit = Control("edtBigCurImageFile");
  if (!edit) return;
  if (const auto file = PickFile(Handle(), edit->Text(), L"BigCursor",
                                 TxFilter(TText::ImageFilter).c_str()))
    BigCurFilePicked(*file);
}

void TMV_SettingF::BigCurFilePicked(const std::wstring& path) {
  auto* edit = Control("edtBigCurImageFile");
  if (!edit || path == edit->Text()) return;
  pickedBigCurFile_ = path;
  ++SuppressFlag;
  edit->SetText(path);
  if (const auto hot = HotSpotFromFileName(path)) {
    if (auto* x = Control("edtBigCurHotPointX")) x->SetText(std::to_wstring(hot->X));
    if (auto* y = Control("edtBigCurHotPointY")) y->SetText(std::to_wstring(hot->Y));
  }
  --SuppressFlag;
  ComChange();
}

void TMV_SettingF::BigCurFileRefused(const std::wstring& path) {
  if (path.empty() || path != pickedBigCurFile_) return;
  pickedBigCurFile_.clear();
  PostMessageW(Handle(), kBigCurTooLarge, 0, 0);
}

void TMV_SettingF::btnBigCurFileClearClick() {
  auto* edit = Control("edtBigCurImageFile");
  // Clearing an empty field is no change. Otherwise only the path goes; the hot-spot fields keep
  // their numbers.
  if (!edit || edit->Text().empty()) return;
  edit->SetText(L"");
  ComChange();
}

void TMV_SettingF::btnBigCurHotPointCalcClick() {
  auto* edit = Control("edtBigCurImageFile");
  if (!edit || !IsFile(edit->Text())) return;
  // Declared before the picture so that it is destroyed after it: GDI+ has to outlast the objects
  // that use it.
  TGdiPlusSession gdiPlus;
  // A file that is no picture counts as 0×0, whose centre is 0, 0.
  const TPicture pic = TPicture::FromFile(edit->Text());
  const auto w = static_cast<std::uint32_t>(pic.Empty() ? 0 : pic.Width());
  const auto h = static_cast<std::uint32_t>(pic.Empty() ? 0 : pic.Height());
  ++SuppressFlag;
  const THotSpot hot = CentreHotSpot(w, h);
  if (auto* x = Control("edtBigCurHotPointX")) x->SetText(std::to_wstring(hot.X));
  if (auto* y = Control("edtBigCurHotPointY")) y->SetText(std::to_wstring(hot.Y));
  --SuppressFlag;
  ComChange();
}

void TMV_SettingF::ColourLabelClick(int index) {
  // The index must lie within the table. A control that is not made yet, or is no colour label,
  // gives null and the click is ignored.
  auto* label = dynamic_cast<TColourLabel*>(ctls_[static_cast<std::size_t>(index)].get());
  if (!label) return;
  // Static, so the custom colours mixed in the dialog are still there the next time it opens,
  // until the program ends.
  static COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = Handle();
  cc.rgbResult = label->Colour();
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  // Cancelling, or choosing the colour already shown, applies nothing. The lambda works on cc by
  // reference, so cc must live until the dialog has closed.
  if (!RunDialogOffMainThread(Handle(), [&] { return ChooseColorW(&cc) != FALSE; }) || cc.rgbResult == label->Colour())
    return;
  label->SetColour(cc.rgbResult);
  // Reads the new colour back from the label and applies it; the refresh inside Apply then picks
  // the matching text colour.
  ComChange(index);
}

void TMV_SettingF::btnCursorKeyHideClick() {
  // The map writes Setting.CursorKeyHideFlag itself, live; what its close
  // box leaves in force can be saved like what "登録" confirms.
  const auto before = Setting.CursorKeyHideFlag;
  if (!ShowKeyboardForm(Handle()) && Setting.CursorKeyHideFlag == before) return;
  Setting.Changing = true;
  SettingRefresh();
}
