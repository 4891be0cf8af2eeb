// Prints every caption the settings window and its editors show in one
// language, taken from the program's own tables, one per line in UTF-8:
//
//   movaly_help_captions ja|en
//   SECTION <TAB> CONTROL <TAB> TEXT
//
// SECTION is the id of the part of the manual of that language (Movaly.html,
// Movaly.en.html) that must explain the text (page-common, app-list,
// cursor-kinds, …). check_help.py reads this and the packaged manuals, so a
// caption renamed in the program fails the tests until the manual says it
// too.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "overlays/logic/cursor_table.h"
#include "settings/settings_file.h"
#include "settings/texts.h"
#include "ui/logic/app_list.h"
#include "ui/logic/ime_marks.h"
#include "ui/logic/key_map.h"
#include "ui/logic/setting_controls.h"

namespace {

// The help's section of each settings page, in page order.
const char* const PageSections[SettingPageCount] = {"page-intro",  "page-common",     "page-wheel", "page-cursor",
                                                    "page-bigcursor", "page-chattering", "page-ime"};

std::string Utf8(const std::wstring& w) {
  std::string out;
  for (wchar_t wc : w) {
    const auto c = static_cast<std::uint32_t>(wc);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::set<std::pair<std::string, std::wstring>> printed;

void Emit(const char* section, const std::string& control, const std::wstring& text) {
  if (text.empty() || !printed.insert({section, text}).second) return;
  std::printf("%s\t%s\t%s\n", section, control.c_str(), Utf8(text).c_str());
}

void SettingsWindow() {
  const TACFSetting defaults = DefaultSetting();
  const auto& controls = SettingControls();
  for (int p = 0; p < SettingPageCount; ++p) Emit(PageSections[p], "tab", SettingPageCaptions[p]);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const TControlDef& c = controls[i];
    const char* section = PageSections[c.Page];
    switch (c.Kind) {
      case TCtl::Label:
        // The introduction page's long text is a message, not a caption.
        if (c.Page != tsIntro) Emit(section, c.Name, c.Caption);
        break;
      case TCtl::CheckBox:
      case TCtl::Button:
      case TCtl::GroupBox:
      case TCtl::ColourLabel: Emit(section, c.Name, c.Caption); break;
      case TCtl::ValueLabel: {
        // As it reads with the defaults, and as it reads at 0 where its
        // control can be set to 0 (several say "off" then).
        Emit(section, c.Name, ValueLabelText(c, defaults));
        const TControlDef* bar = i + 1 < controls.size() ? &controls[i + 1] : nullptr;
        if (bar && bar->Kind == TCtl::TrackBar && bar->Field.Kind == TFieldRef::Int && bar->Min <= 0 &&
            bar->Max >= 0) {
          TACFSetting zero = defaults;
          zero.*(bar->Field.I) = 0;
          Emit(section, c.Name, ValueLabelText(c, zero));
        }
        break;
      }
      case TCtl::Combo:
        for (const std::wstring& item : c.Items) Emit(section, c.Name, item);
        break;
      case TCtl::TrackBar:
      case TCtl::HotKey:
      case TCtl::NumberEdit:
      case TCtl::PathEdit:
      case TCtl::Grid:
      case TCtl::Panel:
      case TCtl::Placeholder: break;
    }
  }
  for (int b = 0; b < SettingButtonCount; ++b) Emit("settings-window", "button", SettingButtonCaptions[b]);
}

void Editors() {
  for (int c = 0; c < AppGridCols; ++c) Emit("app-list", "grdWheelAppList", AppGridHeaders[c]);
  for (int m = 0; m < AppMenuItemCount; ++m) Emit("app-list", "PopupMenu1", AppMenuCaptions[m]);
  for (const wchar_t* t : DiscModeTexts) Emit("app-list", "cmbDiscMode", t);
  for (const wchar_t* t : ScrollMethodTexts) Emit("app-list", "cmbMethodV", t);
  Emit("app-list", "boxWholeNotches", WholeNotchesCaption.c_str());
  for (const wchar_t* t : MarkRowHeaders) Emit("page-ime", "grdImeMarkNLst", t);
  for (const wchar_t* t : KeyGroupTexts) Emit("key-map", "cmbList", t);
  for (const TStdCursor& c : StdCursors) Emit("cursor-kinds", "StdCursors", c.Label.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The manual's language code, as in <html lang>.
  const std::string lang = argc == 2 ? argv[1] : "";
  if (lang == "ja") {
    Setting.Language = static_cast<std::int32_t>(TLanguage::Japanese);
  } else if (lang == "en") {
    Setting.Language = static_cast<std::int32_t>(TLanguage::English);
  } else {
    std::fprintf(stderr, "usage: movaly_help_captions ja|en\n");
    return 2;
  }
  SettingsWindow();
  Editors();
  return 0;
}
