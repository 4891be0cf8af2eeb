// The settings window's controls made from the control table and placed at
// the monitor's DPI, and the rescaling when that DPI changes. Windows only.
#include <algorithm>

#include "platform/thread_owner.h"
#include "settings/setting.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"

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

void TMV_SettingF::BuildControls(int part) {
  const HWND content = scroll_.Content();
  if (part == 1) {
    while (pages_.PageCount() < SettingPageCount) pages_.AddPage(SettingPageCaptions[pages_.PageCount()]);
    return;
  }
  if (part == 2) {
    const bool changed = SaveButtonsEnabled(Setting);
    btnSave.SetCreateState(changed, true);
    btnCancel.SetCreateState(changed, true);
    btnHelp.Create(content, idHelp, ScaleRect(4, 502, 80, 25), SettingButtonCaptions[sbHelp]);
    btnMouse.Create(content, idMouse, ScaleRect(88, 502, 180, 25), SettingButtonCaptions[sbMouse]);
    btnSave.Create(content, idSave, ScaleRect(488, 502, 80, 25), SettingButtonCaptions[sbSave]);
    btnCancel.Create(content, idCancel, ScaleRect(572, 502, 80, 25), SettingButtonCaptions[sbCancel]);
    btnClose.Create(content, idClose, ScaleRect(656, 502, 80, 25), SettingButtonCaptions[sbClose]);
    for (TButton* b : {&btnHelp, &btnMouse, &btnSave, &btnCancel, &btnClose}) b->SetFont(font_);
    return;
  }
  // Creation order is the tab order: the tabs, the pages, the button row.
  // A page's controls come when it is first shown or, in the background,
  // once the window has painted (each window costs a round of messages,
  // many times more under Wine); in table order inside the page's own
  // window, so the tab order stays the table's.
  pages_.Create(scroll_.Content(), idPages);
  pages_.SetFont(font_);
  // Each page is a window: half of them here, the rest in the next part.
  for (int p = 0; p < SettingPageCount / 2; ++p) pages_.AddPage(SettingPageCaptions[p]);
  // A page not made yet is made in rounds (BuildInBackground) and stays
  // hidden until it is whole: half made, it would show and read wrong.
  pages_.Ready = [this](int page) { return PageBuilt(page); };
  pages_.OnShowing = [this](int page) {
    if (!PageBuilt(page) && Handle()) SetTimer(Handle(), kBuildTimer, USER_TIMER_MINIMUM, nullptr);
  };
}

void TMV_SettingF::BuildPage(int page) {
  if (page < 0 || page >= SettingPageCount || built_[static_cast<std::size_t>(page)]) return;
  // Filling a control notifies like a user's change; nothing here is one.
  ++SuppressFlag;
  const auto& defs = SettingControls();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].Page != page) continue;
    if (!ctls_[i]) MakeControl(i);
    if (!filled_[i]) FillControl(i);
  }
  FinishPage(page);
  --SuppressFlag;
}

void TMV_SettingF::FinishPage(int page) {
  while (!PageBuilt(page)) FinishStep(page);
}

// The mark editor's panel: its own controls in groups, their places, their
// tab order, the grids' cells, then the previews a few at a time.
namespace {
constexpr int kPreviewSteps = 7;
constexpr int kImeSteps = TImeMarkEditor::MakeSteps + 3 + kPreviewSteps;
}

int TMV_SettingF::FinishStepCount(int page) const {
  if (page == tsWheel) return 2;
  if (page == tsIme && ime_) return kImeSteps + 1;
  return 1;
}

void TMV_SettingF::FinishStep(int page) {
  const auto p = static_cast<std::size_t>(page);
  const int step = finishSteps_[p]++;
  if (step + 1 < FinishStepCount(page)) {
    if (page == tsWheel) return RefreshAppGrid();
    if (page != tsIme || !ime_) return;
    if (step < TImeMarkEditor::MakeSteps) return ime_->MakeNext();
    switch (const int k = step - TImeMarkEditor::MakeSteps) {
      case 0: return ime_->Layout(dpi_, font_, false);
      case 1:
        PlaceMarkSizeEdits();
        return ime_->OrderTabs();
      case 2:
        ime_->SetDrawOn(LastImeMarkDraw);
        return ime_->Fill();
      default: {
        constexpr int each = (CursorKindCount + kPreviewSteps - 1) / kPreviewSteps;
        return ime_->DrawPreviews((k - 3) * each, each);
      }
    }
  }
  built_[p] = true;
  // The page waited for comes out, whole.
  if (page == pages_.ActivePage()) pages_.SyncPages();
}

// The page shown is made first, a few controls a round, each round on a
// timer's message: those come only when no input, posted message or
// painting waits, so the window paints and the hooks are answered between
// rounds. Then, while the user looks at the window, the pages not shown
// yet are made the same way, so a click on a tab later finds its page
// ready; those rounds also stop as soon as something else waits.
void TMV_SettingF::BuildInBackground() {
  const int active = pages_.ActivePage();
  int page = -1;
  for (int k = 0; k < SettingPageCount && page < 0; ++k) {
    const int p = ((active < 0 ? 0 : active) + k) % SettingPageCount;
    if (!built_[static_cast<std::size_t>(p)]) page = p;
  }
  if (page < 0) {
    KillTimer(Handle(), kBuildTimer);
    return;
  }
  const bool shown = page == active;
  // The next round as soon as may be.
  SetTimer(Handle(), kBuildTimer, USER_TIMER_MINIMUM, nullptr);
  // The performance counter: the tick count moves in steps of up to 16 ms.
  LARGE_INTEGER freq{}, start{};
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  const auto elapsedMs = [&] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
  };
  int pieces = 0;  // windows made, controls filled and finishing steps taken
  const auto yield = [&] {
    if (!shown && HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) != 0) return true;
    return pieces > 0 && elapsedMs() >= kBuildSliceMs;
  };
  ++SuppressFlag;
  const auto& defs = SettingControls();
  bool done = true;
  for (std::size_t i = 0; i < defs.size() && done;) {
    if (defs[i].Page != page || filled_[i]) {
      ++i;
    } else if (yield()) {
      done = false;
    } else {
      if (!ctls_[i]) {
        MakeControl(i);
      } else {
        FillControl(i);
        ++i;
      }
      ++pieces;
    }
  }
  // Showing the page waited for lays out and paints all of it: a round of
  // its own.
  const auto showing = [&] { return shown && finishSteps_[static_cast<std::size_t>(page)] + 1 == FinishStepCount(page); };
  while (done && !PageBuilt(page) && !yield() && !(pieces > 0 && showing())) {
    FinishStep(page);
    ++pieces;
  }
  // The other pages once the shown one has painted, not in its way.
  if (shown && PageBuilt(page)) SetTimer(Handle(), kBuildTimer, kBuildDelayMs, nullptr);
  --SuppressFlag;
}

// Made in its final state: value, text, enabled and shown as the last
// refresh left the record, so nothing has to change it afterwards.
void TMV_SettingF::MakeControl(std::size_t i) {
  const TControlDef& d = SettingControls()[i];
  // The mark editor's table controls live in its panel.
  const HWND parent = d.Parent && ime_ && ControlIndex(d.Parent) == ime_->Id() - kFirstControlId
                          ? ime_->Handle()
                          : pages_.Page(d.Page);
  const int id = kFirstControlId + static_cast<int>(i);
  const RECT r = ControlRect(d);
  if (d.Kind == TCtl::Button) {
    const std::string_view n = d.Name;
    // A button whose window does not exist yet stays disabled until then.
    noHandlerYet_[i] = n != "btnBigCurFile" && n != "btnBigCurFileClear" && n != "btnBigCurHotPointCalc" &&
                       n != "btnCursorKeyHide" && n != "btnWheelIniLoad" && n != "btnWheelIniSave" &&
                       n != "btnImeCursorFile";
  }
  const TControlState st = ControlStateOf(d, values_, Setting);
  const bool enabled = st.Enabled && !noHandlerYet_[i] && d.Kind != TCtl::Placeholder;
  const auto make = [&](auto c) {
    c->SetCreateState(enabled, st.Visible);
    return c;
  };
  switch (d.Kind) {
    case TCtl::Label:
    case TCtl::ValueLabel: {
      auto c = make(std::make_unique<TLabel>());
      std::wstring text = d.Kind == TCtl::ValueLabel ? ValueLabelText(d, Setting)
                          : std::string_view(d.Name) == "lblIntroMsg1"
                              ? std::wstring(SettingIntroText) + GetVersionText()
                              : d.Caption;
      // A label taller than a row is running text (the introduction).
      c->Create(parent, id, r, text, d.Height > 30);
      if (d.Kind == TCtl::ValueLabel) labelTexts_[i] = std::move(text);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::CheckBox: {
      auto c = make(std::make_unique<TCheckBox>());
      c->Create(parent, id, r, d.Caption);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::TrackBar: {
      auto c = make(std::make_unique<TTrackBar>());
      c->Create(parent, id, r, d.Min, d.Max, d.PageSize, d.Frequency);
      c->SetThumbLength(Scale(15));
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::Combo: {
      auto c = make(std::make_unique<TComboBox>());
      c->Create(parent, id, r);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::HotKey: {
      auto c = make(std::make_unique<THotKeyField>());
      c->Create(parent, id, r);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::NumberEdit: {
      auto c = make(std::make_unique<TNumberEdit>());
      c->Create(parent, id, r, d.MaxLength);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::PathEdit: {
      auto c = make(std::make_unique<TReadOnlyEdit>());
      c->Create(parent, id, r);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::Button: {
      auto c = make(std::make_unique<TButton>());
      c->Create(parent, id, r, d.Caption);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::ColourLabel: {
      auto c = make(std::make_unique<TColourLabel>());
      c->Create(parent, id, r, d.Caption);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::GroupBox: {
      auto c = make(std::make_unique<TGroupBox>());
      c->Create(parent, id, r, d.Caption);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::Grid:
      CreateAppGrid(parent, id, r, enabled);
      break;
    case TCtl::Panel: {
      auto c = make(std::make_unique<TImeMarkEditor>([this] { ControlStateRefresh(); }));
      c->Create(parent, id, r, dpi_);
      ime_ = c.get();
      // Its own children are made enabled.
      imeEnabled_ = enabled;
      if (!enabled) ime_->SetEnabledAll(false);
      ctls_[i] = std::move(c);
      break;
    }
    case TCtl::Placeholder: {
      // The place of an editor that comes later: its button disabled, or
      // an empty disabled frame.
      if (d.Caption.empty()) {
        auto box = make(std::make_unique<TGroupBox>());
        box->Create(parent, id, r, L"");
        ctls_[i] = std::move(box);
      } else {
        auto button = make(std::make_unique<TButton>());
        button->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(button);
      }
      break;
    }
  }
}

void TMV_SettingF::FillControl(std::size_t i) {
  const TControlDef& d = SettingControls()[i];
  TWinControl* c = ctls_[i].get();
  filled_[i] = true;
  if (!c) return;
  // The font first: a combo box measures its items in it.
  if (d.Kind != TCtl::Panel) c->SetFont(font_);
  if (d.Kind == TCtl::Combo) static_cast<TComboBox*>(c)->AddItems(d.Items);
  WriteValue(static_cast<int>(i), values_[i]);
  if (d.Kind == TCtl::ColourLabel) {
    auto* l = static_cast<TColourLabel*>(c);
    l->SetTextColour(DarkTextOn(static_cast<TColor>(l->Colour())) ? RGB(0, 0, 0) : RGB(255, 255, 255));
  }
}

TWinControl* TMV_SettingF::Built(std::string_view name) const {
  const int i = ControlIndex(name);
  return i >= 0 && static_cast<std::size_t>(i) < ctls_.size() ? ctls_[static_cast<std::size_t>(i)].get() : nullptr;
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
  if (placeControls) all([&](TWinControl& c) { c.SetFont(font_); });

  RECT client{};
  GetClientRect(Handle(), &client);
  scroll_.SetBounds(client);
  scroll_.SetContentSize(Scale(kDesignW), Scale(kDesignH));
  // The tab height follows the font, so the pages' places come after it.
  pages_.Place(ScaleRect(4, 8, 732, 492));
  if (!placeControls) return;

  // The pages not built yet are made at the new scale when they are shown.
  const auto& defs = SettingControls();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (!ctls_[i]) continue;
    const TControlDef& d = defs[i];
    ctls_[i]->SetBounds(ControlRect(d));
    if (d.Kind == TCtl::TrackBar) static_cast<TTrackBar&>(*ctls_[i]).SetThumbLength(Scale(15));
  }
  if (ime_) ime_->Layout(dpi_, font_);
  PlaceMarkSizeEdits();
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
    TWinControl* l = Built(label);
    TWinControl* e = Built(edit);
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
    // The label ends with its text: overlapping, it would paint over the edit.
    l->SetBounds(RECT{lr.left, lr.top, lr.left + ext.cx + 1, lr.bottom});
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
  MakeFrame();
  // Nothing the rescaling moves is a user's change.
  ++SuppressFlag;
  dpi_ = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  MakeFont();
  Layout(true);
  StretchAppGrid();
  ImeMarkRefresh();
  OwnerWrite(CursorWidth, GetSystemMetrics(SM_CXCURSOR), TThreadRole::Main, "CursorWidth");
  SizeToDesign();
  InvalidateRect(Handle(), nullptr, TRUE);
  --SuppressFlag;
}
