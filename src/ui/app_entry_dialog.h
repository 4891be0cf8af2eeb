// The application entry dialog: name, how the window is recognised (with a
// five-second countdown that reads the class or caption of the window under
// the pointer), vertical and horizontal method, and the checks before it
// closes with OK. Windows only.
#pragma once

#include <windows.h>

#include "platform/win32/forms.h"
#include "ui/controls.h"
#include "ui/logic/app_list.h"

// A single-line edit with a length limit.
class TLineEdit : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, int maxLength, bool readOnly);
  void SetReadOnly(bool on);
};

class TMV_SettingSubF : public TForm {
 public:
  // tag: the entry being modified, 0 when adding.
  TMV_SettingSubF(HWND owner, int tag, int dpi = 96);
  ~TMV_SettingSubF() override;

  // Fills the fields from an entry, as Modify does.
  void Fill(const TACFAppList& e);
  // Modal over its owner; true when it closed with "登録".
  bool ShowModal();
  // What the fields hold, as it would be stored.
  TAppEntryInput Input() const;
  bool Closed() const { return result_ != TResult::None; }
  int Tag() const { return tag_; }
  int Dpi() const { return dpi_; }

  void cmbDiscModeChange();
  void btnDiscNameClick();
  void Timer1Timer();
  // Keys seen before the controls; true when used.
  bool FormKeyPress(wchar_t key);
  void btnEntryClick();
  void btnCancelClick();
  bool Counting() const { return countdown_.Running(); }
  std::wstring MessageText() const { return lblMsg.Text(); }

  TPanel pnlMain, pnlMsg;
  TLabel lblAppName, lblDiscMode, lblDiscName, lblMethodV, lblMethodH, lblMsg;
  TLineEdit edtAppName, edtDiscName;
  TComboBox cmbDiscMode, cmbMethodV, cmbMethodH;
  TButton btnDiscName, btnEntry, btnCancel;
  TCheckBox boxWholeNotches;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class TResult { None, OK, Cancel };
  void CreateControls();
  void LayoutControls();
  void PlaceMessagePanel();
  void OnDpiChanged(int dpi, const RECT& suggested);
  void EndModal(TResult r);
  void FinishCountdown(bool cancelled);
  void SetTopmost(bool on);
  void Focus(TEntryField f);
  int Scale(int v) const { return MulDiv(v, dpi_, 96); }
  RECT R(int x, int y, int w, int h) const { return {Scale(x), Scale(y), Scale(x + w), Scale(y + h)}; }

  HWND owner_;
  int tag_;
  int dpi_ = 96;
  int modeTag_ = -1;  // the mode combo's remembered index
  TPickCountdown countdown_;
  TResult result_ = TResult::None;
  HFONT font_ = nullptr, msgFont_ = nullptr;
};
