#include "probe.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace probe {

// The first call only measures, the second fills. The length is passed explicitly, so the view
// needs no terminating null and n counts none. Empty text returns early because the API treats a
// length of 0 as an error.
std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                              nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::string Escaped(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      // Doubling the backslash keeps the result unambiguous: a real line feed becomes \n, while a
      // backslash followed by the letter n becomes \\n.
      case L'\\': out += L"\\\\"; break;
      case L'\r': out += L"\\r"; break;
      case L'\n': out += L"\\n"; break;
      case L'\t': out += L"\\t"; break;
      default:
        // The remaining control characters get two hex digits, so 0x1b becomes \x1b. That is four
        // characters and a null, which fits the buffer of 8.
        if (c < 0x20 || c == 0x7f) {
          wchar_t buf[8];
          swprintf(buf, 8, L"\\x%02x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return Utf8(out);
}

// The longest result is 0x with 16 digits and a null, 19 bytes of the 24.
std::string Hex(unsigned long long value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llx", value);
  return buf;
}

// WriteFile may take only part of the text, for example on a pipe, so the loop drops what was
// written and goes on with the rest. A failed write, or one that takes nothing, ends it without a
// report; otherwise it could spin forever.
static void WriteAll(DWORD which, std::string_view text) {
  HANDLE h = GetStdHandle(which);
  while (!text.empty()) {
    DWORD done = 0;
    if (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) || done == 0)
      return;
    text.remove_prefix(done);
  }
}

void Out(std::string_view text) { WriteAll(STD_OUTPUT_HANDLE, text); }
void Err(std::string_view text) { WriteAll(STD_ERROR_HANDLE, text); }

std::wstring NativePath(std::wstring_view path) {
  std::wstring out(path);
  // Only a leading slash triggers the conversion: /tmp/x.log becomes Z:\tmp\x.log, while a
  // relative path or one with a drive letter comes back unchanged.
  if (!out.empty() && out[0] == L'/') {
    for (auto& c : out)
      if (c == L'/') c = L'\\';
    out.insert(0, L"Z:");
  }
  return out;
}

}  // namespace probe

namespace {

// run gets the words after the name, so its argv[0] is the first argument and not the command.
struct Command {
  const wchar_t* name;
  int (*run)(int argc, wchar_t** argv);
  const char* usage;
};

// Declared ahead because the table names Serve, while Serve reaches the table through Dispatch.
int Serve(int argc, wchar_t** argv);

constexpr Command kCommands[] = {
    {L"windows", probe::ListWindows,
     "windows [--children]         every top-level window, one per line (TSV), with its\n"
     "                             child windows as control lines (dialogs always);\n"
     "                             a window line ends with enabled=0 or 1"},
    {L"wait-window", probe::WaitWindow,
     "wait-window [--class C] [--title T] [--visible] [--enabled] [--child-from ID] [--timeout MS]\n"
     "            [--steady MS] [--gone]\n"
     "                             wait until such a window exists (or none is left),\n"
     "                             with --steady for MS milliseconds without a break;\n"
     "                             --child-from: with a visible child of id ID or more"},
    {L"wait-exit", probe::WaitExit,
     "wait-exit PID [--timeout MS] wait for a process to end; prints its exit code and the tick"},
    {L"watch", probe::WatchWindows,
     "watch LOG                    log top-level windows of other processes as they come and go"},
    {L"post", probe::PostToWindow,
     "post CLASS MSG WPARAM LPARAM post a message to the first window of CLASS (numbers: 12 or 0xc)"},
    {L"send", probe::SendToWindow,
     "send CLASS MSG WPARAM LPARAM [--timeout MS]\n"
     "                             send a message to the first window of CLASS; prints its answer"},
    {L"send-control", probe::SendToControl,
     "send-control CLASS ID MSG WPARAM (LPARAM [--post] | --text TEXT)\n"
     "                             send a message to the control with that id inside the\n"
     "                             first window of CLASS; --text passes TEXT as lParam;\n"
     "                             --post posts it instead and does not wait"},
    {L"meter", probe::MeterWindow,
     "meter CLASS MS               for MS milliseconds, the stretches of 50 ms or more that the\n"
     "                             first window of CLASS leaves a message unanswered, then the longest"},
    {L"cursor", probe::CursorPosition, "cursor                       the pointer's position"},
    {L"under", probe::WindowUnderPointer, "under                        the class of the window under the pointer"},
    {L"open-time", probe::OpenTime,
     "open-time CLASS MSG WPARAM LPARAM --window SHOWN [--timeout MS] [--ready-id N]\n"
     "                             post to CLASS, then time until a window of class SHOWN\n"
     "                             is visible and painted with its children (milliseconds);\n"
     "                             with --ready-id, with a visible child of id N or more too"},
    {L"tabs", probe::ListTabs,
     "tabs CLASS                   the selected tab and each tab's screen rectangle of the\n"
     "                             first tab control in the first window of CLASS (TSV)"},
    {L"hold-file", probe::HoldFile,
     "hold-file PATH SECONDS        keep a file open, sharing only reading, for that long;\n"
     "                             prints held once it is open"},
    {L"hold-hotkey", probe::HoldHotKey,
     "hold-hotkey MODIFIERS VK SECONDS\n"
     "                             keep that global hotkey registered for that long;\n"
     "                             prints held once it is"},
    {L"menus", probe::ListMenus,
     "menus                        the items of every open pop-up menu (TSV)"},
    {L"empty-hook", probe::EmptyHook,
     "empty-hook                   hold only an empty low-level mouse hook until ended"},
    {L"follow", probe::FollowOverlays,
     "follow MS                    for MS milliseconds, time how soon Movaly's big cursor and\n"
     "                             cross lines reach each new pointer position"},
    {L"call-cost", probe::CallCost,
     "call-cost OP N               repeat one overlay call N times between two quiet seconds\n"
     "                             (OP: none move-lines capture-lines paint-lines cursor-pos\n"
     "                             cursor-info z-order); prints ready, then done"},
    {L"serve", Serve,
     "serve                        take commands from standard input, one a line with its\n"
     "                             words split by tabs; after each, a line served rc=N"},
    {L"window", probe::RunWindows,
     "window LOG [KIND...] [--hook-keys] [--hook-mouse] [--log-moves] [--tray-icon]\n"
     "                             open input-logging windows (default kind: plain; kinds:\n"
     "                             plain bars scrollpane directui chain owncursor black edit)"},
};

// Goes to stderr, so a script reading results from stdout never finds help text among them.
int Usage() {
  probe::Err("usage: probe COMMAND ...\n");
  for (const auto& c : kCommands) {
    probe::Err("  ");
    probe::Err(c.usage);
    probe::Err("\n");
  }
  return probe::kUsage;
}

// The whole name has to match, which keeps window and windows apart. For wait-exit 12, the command
// sees argc 1 and argv[0] 12.
int Dispatch(int argc, wchar_t** argv) {
  if (argc < 1) return Usage();
  for (const auto& c : kCommands)
    if (std::wcscmp(argv[0], c.name) == 0) return c.run(argc - 1, argv + 1);
  return Usage();
}

// One process for many steps: a script that started Wine for each step of
// an operation would load the machine while it measures that operation.
int Serve(int argc, wchar_t**) {
  if (argc != 0) return probe::kUsage;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buf[4096];
  for (;;) {
    // One read can bring several lines or a piece of one. Complete lines in pending are used up
    // before the next read, and a line runs only once its newline has arrived.
    const size_t newline = pending.find('\n');
    if (newline == std::string::npos) {
      DWORD got = 0;
      // End of input or a closed pipe is the normal way to stop, so the result is kOk whatever the
      // single commands returned.
      if (!ReadFile(in, buf, sizeof buf, &got, nullptr) || got == 0) return probe::kOk;
      pending.append(buf, got);
      continue;
    }
    std::string line = pending.substr(0, newline);
    pending.erase(0, newline + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Converted only as a complete line: a read may end in the middle of a multi-byte character,
    // whose bytes are joined again in pending.
    const int n = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), n);
    std::vector<std::wstring> words;
    for (size_t at = 0;;) {
      const size_t tab = wide.find(L'\t', at);
      // Two tabs in a row give an empty word, so an argument can be empty and can contain spaces.
      words.push_back(wide.substr(at, tab == std::wstring::npos ? std::wstring::npos : tab - at));
      if (tab == std::wstring::npos) break;
      at = tab + 1;
    }
    // Pointers are taken only after the last push_back, since a growing words vector moves its
    // strings and would leave them dangling. The closing null mirrors a real argv and is not
    // counted in the argc passed on.
    std::vector<wchar_t*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    const int rc = line.empty() ? probe::kUsage : Dispatch(static_cast<int>(words.size()), args.data());
    // Written after the command has returned, so it follows all its output and tells the caller
    // where that ends. An empty line is answered too, with rc=64.
    probe::Out("served rc=" + std::to_string(rc) + "\n");
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return Dispatch(argc - 1, argv + 1); }
