// Test probe run under Wine next to Movaly: looks at windows and processes
// and offers windows that log the input they receive.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>
#include <string_view>

namespace probe {

// Exit codes shared by every command, so scripts can tell a timeout from a
// broken invocation.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kTimeout = 2;
inline constexpr int kUsage = 64;

std::string Utf8(std::wstring_view text);
// UTF-8 with backslash, CR, LF, TAB and other control characters spelled out,
// so one window or one message is always one line and \r stays visible.
std::string Escaped(std::wstring_view text);
std::string Hex(unsigned long long value);

// Raw bytes to stdout/stderr: no console code page gets in the way of UTF-8.
void Out(std::string_view text);
void Err(std::string_view text);

// A path from the Linux side ("/tmp/x.log") becomes a Wine path on Z:.
std::wstring NativePath(std::wstring_view path);

// Milliseconds of the performance counter.
double NowMs();

std::string DescribeWindow(HWND hwnd);
// With children: every child window as a control line, not only a dialog's.
std::string DescribeWindow(HWND hwnd, bool children);

// The window and the children it shows, the window first.
std::vector<HWND> ShownTree(HWND hwnd);
// Whether a shown child of such a tree has a control id of id or more.
bool ShowsChildFrom(const std::vector<HWND>& tree, unsigned long long id);

int ListWindows(int argc, wchar_t** argv);
int WaitWindow(int argc, wchar_t** argv);
int WaitExit(int argc, wchar_t** argv);
int RunWindows(int argc, wchar_t** argv);
int WatchWindows(int argc, wchar_t** argv);
int PostToWindow(int argc, wchar_t** argv);
int SendToWindow(int argc, wchar_t** argv);
int SendToControl(int argc, wchar_t** argv);
int MeterWindow(int argc, wchar_t** argv);
int CursorPosition(int argc, wchar_t** argv);
int WindowUnderPointer(int argc, wchar_t** argv);
int ListMenus(int argc, wchar_t** argv);
int OpenTime(int argc, wchar_t** argv);
int ListTabs(int argc, wchar_t** argv);
int HoldFile(int argc, wchar_t** argv);
int HoldHotKey(int argc, wchar_t** argv);
int EmptyHook(int argc, wchar_t** argv);
int FollowOverlays(int argc, wchar_t** argv);
int CallCost(int argc, wchar_t** argv);

}  // namespace probe
