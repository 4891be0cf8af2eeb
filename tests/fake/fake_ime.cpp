#include "fake_ime.h"

#include "fake_platform.h"
#include "fake_window.h"

namespace fake {

ImeState Ime;

void ResetIme() { Ime = ImeState{}; }

plat::Wnd AddImeTarget(const std::wstring& cls, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::uint32_t style) {
  const plat::Wnd wnd = AddWindow(cls);
  Ime.targets[wnd] = {{x, y}, {0, 0, w, h}, style, 0};
  return wnd;
}

void SetCaret(plat::Wnd w, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  Ime.gui = {w, w, {l, t, r, b}};
}

void SetIme(plat::Wnd w, std::intptr_t conversionMode, std::intptr_t openStatus, bool answers) {
  const plat::Wnd ime = 0x9000 + w;
  Ime.targets[w].ime = ime;
  Ime.imes[ime] = {conversionMode, openStatus, answers};
}

namespace {

// Counts the query; the numbered one takes every window away first.
void Query() {
  if (Ime.onQuery) Ime.onQuery();
  if (++Ime.queries == Ime.vanishAt) {
    Ime.targets.clear();
    Ime.imes.clear();
    Windows.clear();
  }
}

const ImeTarget* Target(plat::Wnd w) {
  auto it = Ime.targets.find(w);
  return it == Ime.targets.end() || !Windows.count(w) ? nullptr : &it->second;
}

}  // namespace

}  // namespace fake

namespace plat {

bool ForegroundGuiThreadInfo(GuiThreadInfo& info) {
  fake::Query();
  if (!fake::Ime.infoReadable) return false;
  info = fake::Ime.gui;
  return true;
}

bool ClientToScreen(Wnd w, Point& p) {
  fake::Query();
  const fake::ImeTarget* t = fake::Target(w);
  if (!t) return false;
  p = {p.x + t->origin.x, p.y + t->origin.y};
  return true;
}

bool ClientRect(Wnd w, ScreenRect& r) {
  fake::Query();
  const fake::ImeTarget* t = fake::Target(w);
  if (!t) return false;
  r = t->client;
  return true;
}

std::uint32_t WindowStyle(Wnd w) {
  fake::Query();
  const fake::ImeTarget* t = fake::Target(w);
  return t ? t->style : 0;
}

Wnd DefaultImeWindow(Wnd w) {
  fake::Query();
  const fake::ImeTarget* t = fake::Target(w);
  return t ? t->ime : 0;
}

std::optional<std::intptr_t> ImeControl(Wnd ime, std::uint32_t command) {
  fake::Query();
  auto it = fake::Ime.imes.find(ime);
  if (it == fake::Ime.imes.end()) return 0;
  if (!it->second.answers) return std::nullopt;
  return command == 1 ? it->second.conversionMode : command == 5 ? it->second.openStatus : 0;
}

void SetCaretBlinkTime(std::int32_t ms) {
  fake::Query();
  fake::Ime.blinkCalls.push_back(ms);
  fake::CaretBlink = ms;
  // And once it took effect, before the caller goes on.
  if (fake::Ime.onQuery) fake::Ime.onQuery();
}

void PhysicalToLogicalPoint(Point& p) {
  if (fake::Ime.dpiPercent == 0) return;
  p = {p.x * 100 / fake::Ime.dpiPercent, p.y * 100 / fake::Ime.dpiPercent};
}

}  // namespace plat
