// The settings window's controls made from the control table and placed at
// the monitor's DPI, and the rescaling when that DPI changes. Windows only.
#include <algorithm>

#include "settings/setting.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"

namespace {

// Heights for controls the table leaves to the window.
int DefaultHeight(TCtl kind) {
  switch (kind) {
    case TCtl::Label:
    case TCtl::ValueLabel: return 16;
    case TCtl::CheckBox: return 18;
    case TCtl::TrackBar: return 24;
    case TCtl::Button: return 25;
    default: return 22;
  }
}

}  // namespace

void TMV_SettingF::MakeFont() {
  if (font_) DeleteObject(font_);
  font_ = CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"メイリオ");
}

void TMV_SettingF::BuildControls() {
  scroll_.Create(Handle(), idScroll);
  const HWND content = scroll_.Content();
  // Creation order is the tab order: the tabs, the page shown, the button row.
  pages_.Create(content, idPages);
  for (int p = 0; p < SettingPageCount; ++p) pages_.AddPage(SettingPageCaptions[p]);

  const auto& defs = SettingControls();
  ctls_.resize(defs.size());
  noHandlerYet_.assign(defs.size(), false);
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TControlDef& d = defs[i];
    // The mark editor's table controls live in its panel.
    const HWND parent = d.Parent && ime_ && ControlIndex(d.Parent) == ime_->Id() - kFirstControlId
                            ? ime_->Handle()
                            : pages_.Page(d.Page);
    const int id = kFirstControlId + static_cast<int>(i);
    const RECT r = ControlRect(d);
    switch (d.Kind) {
      case TCtl::Label:
      case TCtl::ValueLabel: {
        auto c = std::make_unique<TLabel>();
        // A label taller than a row is running text (the introduction).
        c->Create(parent, id, r, d.Caption, d.Height > 30);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::CheckBox: {
        auto c = std::make_unique<TCheckBox>();
        c->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::TrackBar: {
        auto c = std::make_unique<TTrackBar>();
        c->Create(parent, id, r, d.Min, d.Max, d.PageSize, d.Frequency);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Combo: {
        auto c = std::make_unique<TComboBox>();
        c->Create(parent, id, r, d.Items);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::HotKey: {
        auto c = std::make_unique<THotKeyField>();
        c->Create(parent, id, r);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::NumberEdit: {
        auto c = std::make_unique<TNumberEdit>();
        c->Create(parent, id, r, d.MaxLength);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::PathEdit: {
        auto c = std::make_unique<TReadOnlyEdit>();
        c->Create(parent, id, r);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Button: {
        auto c = std::make_unique<TButton>();
        c->Create(parent, id, r, d.Caption);
        const std::string_view n = d.Name;
        // A button whose window does not exist yet stays disabled until then.
        noHandlerYet_[i] = n != "btnBigCurFile" && n != "btnBigCurFileClear" && n != "btnBigCurHotPointCalc" &&
                           n != "btnCursorKeyHide" && n != "btnWheelIniLoad" && n != "btnWheelIniSave" &&
                           n != "btnImeCursorFile";
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::ColourLabel: {
        auto c = std::make_unique<TColourLabel>();
        c->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::GroupBox: {
        auto c = std::make_unique<TGroupBox>();
        c->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Grid:
        CreateAppGrid(parent, id, r);
        break;
      case TCtl::Panel: {
        auto c = std::make_unique<TImeMarkEditor>(*this);
        c->Create(parent, id, r);
        ime_ = c.get();
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Placeholder: {
        // The place of an editor that comes later: its button disabled, or
        // an empty disabled frame.
        std::unique_ptr<TWinControl> c;
        if (d.Caption.empty()) {
          auto box = std::make_unique<TGroupBox>();
          box->Create(parent, id, r, L"");
          c = std::move(box);
        } else {
          auto button = std::make_unique<TButton>();
          button->Create(parent, id, r, d.Caption);
          c = std::move(button);
        }
        c->SetEnabled(false);
        ctls_[i] = std::move(c);
        break;
      }
    }
  }
  btnHelp.Create(content, idHelp, ScaleRect(4, 502, 80, 25), SettingButtonCaptions[sbHelp]);
  btnMouse.Create(content, idMouse, ScaleRect(88, 502, 180, 25), SettingButtonCaptions[sbMouse]);
  btnSave.Create(content, idSave, ScaleRect(488, 502, 80, 25), SettingButtonCaptions[sbSave]);
  btnCancel.Create(content, idCancel, ScaleRect(572, 502, 80, 25), SettingButtonCaptions[sbCancel]);
  btnClose.Create(content, idClose, ScaleRect(656, 502, 80, 25), SettingButtonCaptions[sbClose]);
  btnSave.SetEnabled(false);
  btnCancel.SetEnabled(false);
}

RECT TMV_SettingF::ControlRect(const TControlDef& d) const {
  int left = d.Left, top = d.Top;
  if (d.Parent) {
    const TControlDef& p = SettingControls()[static_cast<std::size_t>(ControlIndex(d.Parent))];
    if (p.Kind == TCtl::Panel) left -= p.Left, top -= p.Top;
  }
  RECT r = ScaleRect(left, top, d.Width, d.Height > 0 ? d.Height : DefaultHeight(d.Kind));
  if (d.Kind == TCtl::Combo) r.bottom += Scale(240);  // room for the drop-down list
  return r;
}

void TMV_SettingF::Layout(bool placeControls) {
  const auto all = [&](auto&& fn) {
    fn(static_cast<TWinControl&>(pages_));
    for (auto& c : ctls_)
      if (c) fn(*c);
    for (TButton* b : {&btnHelp, &btnMouse, &btnSave, &btnCancel, &btnClose}) fn(static_cast<TWinControl&>(*b));
  };
  all([&](TWinControl& c) { c.SetFont(font_); });

  RECT client{};
  GetClientRect(Handle(), &client);
  scroll_.SetBounds(client);
  scroll_.SetContentSize(Scale(kDesignW), Scale(kDesignH));
  // The tab height follows the font, so the pages' places come after it.
  pages_.Place(ScaleRect(4, 8, 732, 492));

  const auto& defs = SettingControls();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TControlDef& d = defs[i];
    if (placeControls) ctls_[i]->SetBounds(ControlRect(d));
    if (d.Kind == TCtl::TrackBar) static_cast<TTrackBar&>(*ctls_[i]).SetThumbLength(Scale(15));
  }
  if (ime_) ime_->Layout(dpi_, font_);
  PlaceMarkSizeEdits();
  if (!placeControls) return;
  btnHelp.SetBounds(ScaleRect(4, 502, 80, 25));
  btnMouse.SetBounds(ScaleRect(88, 502, 180, 25));
  btnSave.SetBounds(ScaleRect(488, 502, 80, 25));
  btnCancel.SetBounds(ScaleRect(572, 502, 80, 25));
  btnClose.SetBounds(ScaleRect(656, 502, 80, 25));
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TMV_SettingF::PlaceMarkSizeEdits() {
  for (const auto& [label, edit] :
       {std::pair{"lblImeMarkNLst", "edtImeMarkNSiz"}, std::pair{"lblImeMarkBLst", "edtImeMarkBSiz"}}) {
    TWinControl* l = Control(label);
    TWinControl* e = Control(edit);
    if (!l || !e) continue;
    HDC dc = GetDC(l->Handle());
    HGDIOBJ old = SelectObject(dc, font_);
    const std::wstring text = l->Text();
    SIZE ext{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ext);
    SelectObject(dc, old);
    ReleaseDC(l->Handle(), dc);
    RECT lr{}, er{};
    GetWindowRect(l->Handle(), &lr);
    GetWindowRect(e->Handle(), &er);
    HWND parent = GetParent(e->Handle());
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&lr), 2);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&er), 2);
    e->SetBounds(RECT{lr.left + ext.cx + 4, er.top, lr.left + ext.cx + 4 + (er.right - er.left), er.bottom});
  }
}

void TMV_SettingF::SizeToDesign() {
  // The design size at this DPI, never below the design size itself; a
  // smaller work area then shrinks the window and the content scrolls.
  // The frame as it is now, measured: the system scales it by rules of its own.
  RECT frame{}, client{};
  GetWindowRect(Handle(), &frame);
  GetClientRect(Handle(), &client);
  const int w = std::max(Scale(kDesignW), kDesignW) + (frame.right - frame.left) - client.right;
  const int h = std::max(Scale(kDesignH), kDesignH) + (frame.bottom - frame.top) - client.bottom;
  SetWindowPos(Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeepFormOnScreen(Handle());
}

void TMV_SettingF::OnDpiChanged(int dpi, const RECT& suggested) {
  // Nothing the rescaling moves is a user's change.
  ++SuppressFlag;
  dpi_ = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  MakeFont();
  Layout(true);
  StretchAppGrid();
  ImeMarkRefresh();
  CursorWidth = GetSystemMetrics(SM_CXCURSOR);
  SizeToDesign();
  InvalidateRect(Handle(), nullptr, TRUE);
  --SuppressFlag;
}
