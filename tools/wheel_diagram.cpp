// Draws the wheel mode's state diagram by asking the machine itself: it
// brings the real machine (over the in-memory platform) into each state,
// hands it every event in a few situations, and writes down what it did.
// The diagram in docs/architecture.md is this program's output, so it
// cannot drift from the code:
//
//   movaly_wheel_diagram                  prints the block
//   movaly_wheel_diagram --check FILE     exit 1 when FILE's block differs
//   movaly_wheel_diagram --write FILE     puts the block into FILE
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doc_block.h"
#include "engine_world.h"
#include "fake_cursor.h"
#include "fake_platform.h"
#include "fake_process.h"
#include "fake_window.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/mouse_engine.h"
#include "hooks/wheel_machine.h"
#include "platform/input_codes.h"
#include "settings/settings_file.h"

namespace {

using Ev = TWheelEvent;
constexpr plat::Wnd kMain = 0x77;
const char* const kBegin = "<!-- wheel-diagram: begin (made by movaly_wheel_diagram, do not edit) -->";
const char* const kEnd = "<!-- wheel-diagram: end -->";
const char* const kRegenerate = "cmake --build --preset native --target architecture_diagram";

struct StateRow {
  TWheelState state;
  const char* id;
  // How the machine gets there from idle, each step followed by the main
  // window's loop, as in the program.
  std::vector<Ev> road;
};
const std::vector<StateRow> kStates = {
    {wsIdle, "Idle", {}},
    {wsWaitStart, "WaitStart", {Ev::WheelPress}},
    {wsArmed, "Armed", {Ev::WheelPress, Ev::StartTimeout}},
    {wsWheel, "Wheel", {Ev::WheelPress, Ev::StartTimeout, Ev::WheelRelease}},
    {wsEnding, "Ending", {Ev::WheelPress, Ev::StartTimeout, Ev::WheelRelease, Ev::WheelPress}},
    {wsCancelled, "Cancelled", {Ev::WheelPress, Ev::Move}},
    {wsPassThrough, "PassThrough", {Ev::WheelPress, Ev::WheelRelease}},
};

// Each situation differs from the plain one in one respect.
enum Situation { Plain, AtAnchor, NoMethod, RingBusy, Unreachable, Refusing, ReleasePasses, EndedByOther, kSituations };
const char* const kSituationNames[kSituations] = {
    "",
    "at the anchor",          // a move that reports the anchor point again
    "no scroll method",       // both of the target's scroll methods are "none"
    "ring busy",              // the sender has not injected everything yet
    "unreachable window",     // the window under the pointer has higher rights
    "target refuses",         // the window under the anchor is scroll-bar-like
    "release passes",         // [Wheel] WheelRelease=1
    "ended by another button" // wheel mode ended by another button's press
};

const char* StateId(std::int32_t s) {
  for (const StateRow& r : kStates)
    if (r.state == s) return r.id;
  return nullptr;
}

std::vector<std::string> Problems;

void Trace(TWheelState from, TWheelEvent why, TWheelState to) {
  for (TWheelState s : {from, to})
    if (!StateId(s))
      Problems.push_back("state " + std::to_string(s) + " (reached by " + WheelEventName(why) +
                         ") is not in the tool's table of states");
}

std::intptr_t RunMainWindow(plat::Wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (msg == WM_APP_) WheelAppMessage(wParam, lParam);
  return 0;
}

void Start(Situation sit) {
  fake::Reset();
  fake::ResetWindows();
  fake::ResetCursor();
  fake::ResetProcesses();
  Setting = DefaultSetting();
  Setting.WheelButton = 3;  // middle
  if (sit == NoMethod) Setting.WheelMethodV = Setting.WheelMethodH = smNone;
  if (sit == ReleasePasses) Setting.WheelRelease = 1;
  ResetEngineForTest();
  MainWndHandle = kMain;
  fake::OnSend = RunMainWindow;
  fake::Cursor = {500, 500};
  fake::WindowUnderPointer = fake::AddWindow(L"Target");
  fake::CursorWnd = fake::AddWindow(L"TMV_CursorF");
  WheelTraceProc = Trace;
}

// Just before the event under study.
void Prepare(Situation sit) {
  if (sit == RingBusy) QueueInput(qkWheel, 120);
  if (sit == Unreachable) {
    fake::WindowProcess[fake::WindowUnderPointer] = 42;
    fake::Processes[42].unreachable = true;
  }
  if (sit == Refusing) fake::WindowUnderPointer = fake::AddWindow(L"TScrollBox");
}

// Each event through the way it comes in the program: the hook's events
// through the mouse engine, the main window's through its message, the
// timers' and the sender's through their entry points. atAnchor: a move
// reports the anchor point again; otherEnds: another button's press.
void Deliver(Ev ev, bool atAnchor = false, bool otherEnds = false) {
  const codes::TButtonCodes& wheel = codes::kButtons[codes::mbMiddle];
  const codes::TButtonCodes& other = codes::kButtons[codes::mbLeft];
  TMouseEvent e{0, fake::Cursor, 0, 0, 0};
  switch (ev) {
    case Ev::WheelPress: e.Message = otherEnds ? other.Down : wheel.Down; break;
    case Ev::WheelRelease: e.Message = wheel.Up; break;
    case Ev::OtherPress: e.Message = other.Down; break;
    case Ev::OtherRelease: e.Message = other.Up; break;
    case Ev::Move:
      e.Message = codes::kMove;
      e.Pt = atAnchor ? WheelAnchor : plat::Point{WheelAnchor.x + 30, WheelAnchor.y + 40};
      break;
    case Ev::StartRequest: WheelAppMessage(APP_WHEEL, WHEEL_START); return;
    case Ev::StopRequest: WheelAppMessage(APP_WHEEL, WHEEL_STOP); return;
    case Ev::StartTimeout: tmScrollTimer(); return;
    case Ev::CancelTimeout: tmCancelTimer(); return;
    case Ev::Enter: WheelAppMessage(APP_WHEEL, WHEEL_ENTER); return;
    case Ev::TargetRefused: WheelOnEvent(ev); return;  // raised inside the program only
    case Ev::ReplayDone:
      // The sender counts a replayed press; the main thread's next entry takes it in.
      Ring.PressesReplayed.fetch_add(1, std::memory_order_release);
      RunEngineWork();
      return;
    case Ev::Reset: WheelAppMessage(APP_WHEEL_RESET, 0); return;
  }
  MouseHookEngine(e);
}

// What one event did: where the machine went, and what it told the main
// window and the sender.
struct Outcome {
  std::int32_t to = wsIdle;
  std::string effects;
  bool impossible = false;
  bool operator<(const Outcome& o) const { return to != o.to ? to < o.to : effects < o.effects; }
};

std::string MessageName(const fake::Message& m) {
  const char* verb = m.sent ? "sends " : "posts ";
  if (m.wParam == APP_WHEEL_RESET) return std::string(verb) + "Reset";
  if (m.wParam != APP_WHEEL) return {};  // not an event of the machine
  switch (m.lParam) {
    case WHEEL_START: return std::string(verb) + "Start";
    case WHEEL_STOP: return std::string(verb) + "Stop";
    case WHEEL_ENTER: return std::string(verb) + "Enter";
    default: return {};
  }
}

const char* RingItemName(std::int32_t kind) {
  switch (kind) {
    case qkWheelClick: return "queues click";
    case qkWheelPress: return "queues press";
    case qkButton: return "queues button";
    case qkWheelPressPair: return "queues pair";
    default: return nullptr;  // scroll steps
  }
}

// False when the situation cannot bring the machine into the state.
bool Run(const StateRow& row, Ev ev, Situation sit, Outcome& out, bool& messages) {
  Start(sit);
  std::size_t delivered = 0;
  for (std::size_t i = 0; i < row.road.size(); ++i) {
    Deliver(row.road[i], false, sit == EndedByOther && row.state == wsEnding && i + 1 == row.road.size());
    RunMainWindowLoop(delivered, kMain);
  }
  if (WheelState != row.state) return false;
  // The sender has injected what the road queued (its replay report aside).
  QueueReadIndex = QueueWriteIndex.load();
  Prepare(sit);
  const std::size_t before = fake::Messages.size();
  const std::int32_t written = QueueWriteIndex;
  const std::uint32_t impossible = WheelImpossibleEvents;
  Deliver(ev, sit == AtAnchor);
  out.to = WheelState;
  out.impossible = WheelImpossibleEvents != impossible;
  std::vector<std::string> said;
  messages = false;
  for (std::size_t i = before; i < fake::Messages.size(); ++i) {
    const fake::Message& m = fake::Messages[i];
    if (m.wnd != kMain || m.msg != WM_APP_) continue;
    if (std::string name = MessageName(m); !name.empty()) said.push_back(name), messages = true;
  }
  for (std::int32_t i = written; i != QueueWriteIndex;) {
    i = NextQueueIndex(i);
    if (const char* name = RingItemName(InputQueue[i].Kind)) said.push_back(name);
  }
  std::set<std::string> seen;
  for (const std::string& s : said)
    if (seen.insert(s).second) out.effects += (out.effects.empty() ? "" : ", ") + s;
  return true;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : sep) + p;
  return s;
}

struct Edge {
  const char* from;
  const char* to;
  std::string guard, effects;
  std::vector<std::string> events;
  std::string Label() const {
    std::string l = Join(events, ", ");
    if (!guard.empty()) l += " (" + guard + ")";
    if (!effects.empty()) l += " / " + effects;
    return l;
  }
};

// Every (state, event) pair in every situation, as edges in the states'
// and the events' order; the events a state cannot receive go to impossible.
std::vector<Edge> Edges(std::vector<std::string>& impossibleRows) {
  std::vector<Edge> edges;
  for (const StateRow& from : kStates) {
    std::vector<std::string> impossible;
    for (int evi = 0; evi < WheelEventCount; ++evi) {
      const Ev ev = static_cast<Ev>(evi);
      std::map<Outcome, std::set<int>> reached;
      std::set<int> applicable;
      std::map<Outcome, bool> talks;
      for (int s = 0; s < kSituations; ++s) {
        Outcome o;
        bool messages = false;
        if (!Run(from, ev, static_cast<Situation>(s), o, messages)) {
          if (s == Plain) Problems.push_back(std::string("the road to ") + from.id + " no longer reaches it");
          continue;
        }
        applicable.insert(s);
        if (o.impossible) {
          if (s == Plain) impossible.push_back(WheelEventName(ev));
          continue;
        }
        reached[o].insert(s);
        talks[o] = talks[o] || messages;
      }
      for (const auto& [o, sits] : reached) {
        if (o.to == from.state && !talks[o]) continue;  // nothing the diagram can show
        std::vector<std::string> names;
        std::string guard;
        if (sits != applicable) {
          const bool plain = sits.count(Plain) != 0;
          for (int s : applicable)
            if ((sits.count(s) != 0) != plain) names.push_back(kSituationNames[s]);
          guard = (plain ? "unless " : "if ") + Join(names, " or ");
        }
        const char* to = StateId(o.to);
        if (!to) continue;  // reported by the trace
        bool merged = false;
        for (Edge& e : edges)
          if (e.from == from.id && e.to == to && e.guard == guard && e.effects == o.effects) {
            e.events.push_back(WheelEventName(ev));
            merged = true;
          }
        if (!merged) edges.push_back({from.id, to, guard, o.effects, {WheelEventName(ev)}});
      }
    }
    if (!impossible.empty())
      impossibleRows.push_back(std::string("| ") + from.id + " | " + Join(impossible, ", ") + " |");
  }
  return edges;
}

// An event that leads every other state, unconditionally and silently, to
// one state is said once below the diagram instead of drawn from each.
std::vector<std::string> TakeOutCommonEdges(std::vector<Edge>& edges) {
  std::vector<std::string> notes;
  for (int evi = 0; evi < WheelEventCount; ++evi) {
    const std::string ev = WheelEventName(static_cast<Ev>(evi));
    const auto plainWith = [&](const Edge& e) {
      return e.guard.empty() && e.effects.empty() && std::find(e.events.begin(), e.events.end(), ev) != e.events.end();
    };
    for (const StateRow& target : kStates) {
      std::size_t from = 0;
      for (const Edge& e : edges) from += plainWith(e) && e.to == target.id ? 1 : 0;
      if (from != kStates.size() - 1) continue;
      for (Edge& e : edges)
        if (plainWith(e)) e.events.erase(std::find(e.events.begin(), e.events.end(), ev));
      std::erase_if(edges, [](const Edge& e) { return e.events.empty(); });
      notes.push_back("`" + ev + "` leads every other state to " + target.id + ".");
    }
  }
  return notes;
}

std::string Diagram() {
  std::vector<std::string> impossibleRows;
  std::vector<Edge> edges = Edges(impossibleRows);
  const std::vector<std::string> notes = TakeOutCommonEdges(edges);
  std::ostringstream md;
  md << "```mermaid\nstateDiagram-v2\n    [*] --> Idle\n";
  for (const StateRow& r : kStates) md << "    state \"" << r.id << " (" << r.state << ")\" as " << r.id << "\n";
  for (const StateRow& r : kStates) {
    // The loops of one state are one line: drawn apart they lie on each other.
    std::vector<std::string> loops;
    for (const Edge& e : edges) {
      if (e.from != r.id) continue;
      if (e.to == e.from)
        loops.push_back(e.Label());
      else
        md << "    " << e.from << " --> " << e.to << " : " << e.Label() << "\n";
    }
    if (!loops.empty()) md << "    " << r.id << " --> " << r.id << " : " << Join(loops, "<br>") << "\n";
  }
  md << "```\n\n";
  if (!notes.empty()) md << "Not drawn: " << Join(notes, " ") << "\n\n";
  md << "Events a state cannot receive while the program's messages and timers keep\n"
        "their order (each one counts in `WheelImpossibleEvents` and passes):\n\n"
        "| State | Events |\n|---|---|\n";
  for (const std::string& row : impossibleRows) md << row << "\n";
  return md.str();
}

std::string Block() { return std::string(kBegin) + "\n" + Diagram() + kEnd + "\n"; }

}  // namespace

int main(int argc, char** argv) {
  const std::string block = Block();
  WheelTraceProc = nullptr;
  if (!Problems.empty()) {
    for (const std::string& p : std::set<std::string>(Problems.begin(), Problems.end()))
      std::fprintf(stderr, "movaly_wheel_diagram: %s\n", p.c_str());
    return 2;
  }
  const std::string mode = argc >= 3 ? argv[1] : "";
  if (mode == "--check" || mode == "--write")
    return PageBlock(argv[2], {kBegin, kEnd, "wheel-mode diagram", kRegenerate}, block, mode == "--write");
  if (argc != 1) {
    std::fprintf(stderr, "usage: movaly_wheel_diagram [--check FILE | --write FILE]\n");
    return 2;
  }
  std::fputs(block.c_str(), stdout);
  return 0;
}
