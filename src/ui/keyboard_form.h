// The key-hide map window: a drawn Japanese keyboard on which a click cycles
// a key between hiding the pointer, showing it and doing nothing, with group
// changes, "登録" and "キャンセル". Every change is live in
// Setting.CursorKeyHideFlag. Windows only.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "platform/win32/forms.h"
#include "platform/win32/picture.h"
#include "ui/logic/key_map.h"

// Draws key k (0: all keys, over a cleared background) onto dc, which holds
// the unscrolled image at the layout's size.
void DrawKeyboard(HDC dc, const TKeyMapLayout& layout, const TKeyStates& keys, int k);

class TMV_KeyboardF : public TForm {
 public:
  explicit TMV_KeyboardF(HWND owner);
  ~TMV_KeyboardF() override;

  // Shows the window with its owner disabled until it closes; true when it
  // closed with "登録".
  bool ShowModal();

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  friend LRESULT CALLBACK KeyboardPanelProc(HWND, UINT, WPARAM, LPARAM);
  enum class TResult { None, OK, Cancel };

  void FormCreate();
  void CreateControls();
  void PlaceWindow();
  void LayoutKeys();
  void DrawKeys(int k);
  void RefreshImage();
  void FlagsFromKeys();
  void KeyLabelClick(int area);
  void btnChangeClick();
  void btnOKClick();
  void btnCancelClick();
  void EndModal(TResult result);
  void OnCommand(int id);
  void OnPaint();
  void OnScroll(int bar, int request);
  void PlaceContent();
  void UpdateScrollBars();
  void CentreOnOwner();
  int AreaAtClient(int x, int y) const;
  void PaintPanel(HWND panel);

  HWND owner_;
  TGdiPlusSession gdiPlus_;
  TKeyStates FKeyL{};
  TKeyHideFlags FBackupHideFlag{};
  bool tag_ = false;  // a resolution change waits for the next paint
  int dpi_ = KeyMapDesignDpi;
  TKeyMapLayout layout_;
  TDib image_;        // the drawn keyboard, unscrolled
  int scrollX_ = 0, scrollY_ = 0;
  int pressedArea_ = 0;
  TResult result_ = TResult::None;
  bool modal_ = false;

  HWND panel_ = nullptr;
  std::array<HWND, KeyMapControlCount> controls_{};
  HFONT font_ = nullptr;
  std::array<HBRUSH, KeyHideStateCount> stateBrushes_{};
};

// Shows the key-hide map modally, owned by owner; true when it closed with
// "登録". The window writes Setting.CursorKeyHideFlag itself.
bool ShowKeyboardForm(HWND owner);
