// The settings window in another language: a change of the language choice
// applies at once like every other control, so every text the window shows
// is given again from the table now in force. Windows only.
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"

void TMV_SettingF::FollowLanguage() {
  const TLanguage now = LanguageInForce();
  if (now == language_) return;
  language_ = now;
  SetWindowTextW(Handle(), Tx(TText::SettingTitle));
  for (int p = 0; p < pages_.PageCount(); ++p) pages_.SetPageCaption(p, SettingPageCaptions[p]);
  TButton* const row[SettingButtonCount] = {&btnHelp, &btnMouse, &btnSave, &btnCancel, &btnClose};
  for (int b = 0; b < SettingButtonCount; ++b)
    if (row[b]->Handle()) row[b]->SetText(SettingButtonCaptions[b]);

  // Pages not built yet are made from the new table when they come.
  const auto& defs = SettingControls();
  for (std::size_t i = 0; i < defs.size() && i < ctls_.size(); ++i) {
    TWinControl* c = ctls_[i].get();
    if (!c) continue;
    const TControlDef& d = defs[i];
    switch (d.Kind) {
      case TCtl::Label:
        c->SetText(std::string_view(d.Name) == "lblIntroMsg1" ? std::wstring(SettingIntroText) + GetVersionText()
                                                             : d.Caption);
        break;
      case TCtl::ValueLabel:
        labelTexts_[i].clear();  // given again below
        break;
      case TCtl::CheckBox:
      case TCtl::Button:
      case TCtl::GroupBox:
        c->SetText(d.Caption);
        break;
      case TCtl::ColourLabel:
        c->SetText(d.Caption);
        InvalidateRect(c->Handle(), nullptr, FALSE);
        break;
      case TCtl::Combo:
        if (filled_[i]) static_cast<TComboBox*>(c)->ReplaceItems(d.Items);
        break;
      default:
        break;
    }
  }
  if (TStringGrid* g = BuiltAppGrid()) {
    for (int c = 0; c < AppGridCols; ++c) g->Model().SetCell(c, 0, AppGridHeaders[c]);
    RefreshAppGrid();
  }
  if (ime_) ime_->Recaption();
  ControlStateRefresh(values_);
  InvalidateRect(Handle(), nullptr, TRUE);
}
