// The cursor set and the big cursor's pictures are built on a worker and
// installed on the main thread: while a build runs the main thread answers
// its low-level hook, the set in force stays until the new one is installed,
// a newer request wins, shut-down in the middle of a build is clean, and a
// GIF set decodes its pictures once per load.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "big_cursor_fixture.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/build_queue.h"

namespace {

// Holds every build at its start until opened, or until the build is
// cancelled (a newer request, shut-down).
class BuildGate {
 public:
  BuildGate() {
    TBuildQueue::BeforeBuild = [this](const TBuildCancel& cancel) {
      ++held_;
      while (!cancel() && WaitForSingleObject(open_, 5) == WAIT_TIMEOUT) {
      }
    };
  }
  ~BuildGate() {
    SetEvent(open_);
    TBuildQueue::BeforeBuild = nullptr;
    CloseHandle(open_);
  }
  // Waits (without serving the main thread) until n builds reached the gate.
  bool WaitHeld(int n) {
    for (int i = 0; i < 1000 && held_ < n; ++i) Sleep(10);
    return held_ >= n;
  }
  void Open() { SetEvent(open_); }

 private:
  HANDLE open_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> held_{0};
};

std::atomic<int> HookCalls{0};

LRESULT CALLBACK CountingHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) ++HookCalls;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A mouse move injected by another thread reaches a low-level hook of this
// (the main) thread: the thread is free to answer. Serves messages meanwhile.
bool HookAnswered() {
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, CountingHook, GetModuleHandleW(nullptr), 0);
  if (!hook) return false;
  HookCalls = 0;
  std::thread inject([] {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = 1;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof in);
  });
  for (int i = 0; i < 500 && HookCalls == 0; ++i) PumpFor(20);
  inject.join();
  UnhookWindowsHookEx(hook);
  return HookCalls > 0;
}

// The worker has finished: its message waits in the window's queue. Looks
// without taking it, so nothing is installed meanwhile.
bool WaitBuiltMessage(HWND wnd) {
  MSG m;
  for (int i = 0; i < 1000; ++i) {
    if (PeekMessageW(&m, wnd, WM_OVERLAY_BUILT, WM_OVERLAY_BUILT, PM_NOREMOVE)) return true;
    Sleep(10);
  }
  return false;
}

bool Alive(std::uintptr_t cursor) {
  ICONINFO ii{};
  if (!GetIconInfo(reinterpret_cast<HCURSOR>(cursor), &ii)) return false;
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return true;
}

std::vector<std::uintptr_t> Handles(const TCursorSet& set) {
  std::vector<std::uintptr_t> h;
  for (int i = 0; i < CursorKindCount; ++i)
    for (int s = 0; s < 4; ++s)
      for (int v = 0; v < 2; ++v) h.push_back(set.VariantHandle(s, v, i));
  return h;
}

class OverlayBuilds : public BigCurFixture {
 protected:
  void TearDown() override {
    FreeCursorForm();
    BigCurFixture::TearDown();
  }
};

TEST_F(OverlayBuilds, CursorSetRebuildKeepsTheHookAnsweredAndTheOldSetInForce) {
  CreateCursorForm();
  ASSERT_TRUE(WaitOverlayBuilds());
  TMV_CursorF& f = *MV_CursorF;
  ASSERT_EQ(f.VariantsBuilt(), 112);
  const std::uint32_t installs = f.SetsInstalled();
  const std::vector<std::uintptr_t> old = Handles(f);
  {
    BuildGate gate;
    f.CursorInitialization();  // what a Control Panel refresh asks
    ASSERT_TRUE(gate.WaitHeld(1));
    EXPECT_TRUE(f.BuildPending());
    EXPECT_TRUE(HookAnswered()) << "the main thread is free while the set builds";
    EXPECT_EQ(Handles(f), old) << "the old set stays in force";
    CurRevStatus = 1;
    f.HideCursor(false);  // the tracker puts the old set back meanwhile
    EXPECT_EQ(Handles(f), old) << "installing copies keeps the set";

    gate.Open();
    ASSERT_TRUE(WaitBuiltMessage(f.Handle()));
    EXPECT_EQ(f.SetsInstalled(), installs) << "built, but installed only when the main thread takes its message";
    EXPECT_EQ(Handles(f), old);
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  EXPECT_EQ(f.SetsInstalled(), installs + 1);
  EXPECT_EQ(f.VariantsBuilt(), 112);
  // The worker frees the old set once the new one is in, in no set order.
  const auto anyAlive = [&old] { return std::any_of(old.begin(), old.end(), Alive); };
  for (int i = 0; i < 500 && anyAlive(); ++i) Sleep(20);
  for (std::uintptr_t h : old) EXPECT_FALSE(Alive(h)) << "the old set goes after the install";
  CurRevStatus = 0;
}

TEST_F(OverlayBuilds, MagnifiedPicturesStayUntilTheLargerOnesAreInstalled) {
  Open(L"");
  const plat::Size before = plat::BigCursorPictureSize(0), window = WindowSize();
  ASSERT_GT(before.Width, 0);
  const std::uint32_t installs = MV_BigCurF->Builder->InstallCount();
  Setting.BigCurExpRatio = 7;
  {
    BuildGate gate;
    LoadBigCursorImages();
    ASSERT_TRUE(gate.WaitHeld(1));
    EXPECT_TRUE(HookAnswered());
    EXPECT_TRUE(BigCurSetReady);
    EXPECT_EQ(plat::BigCursorPictureSize(0), before);
    EXPECT_EQ(WindowSize(), window);
    gate.Open();
    ASSERT_TRUE(WaitBuiltMessage(MV_BigCurF->Handle()));
    EXPECT_EQ(plat::BigCursorPictureSize(0), before) << "not before the main thread installs it";
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  EXPECT_EQ(MV_BigCurF->Builder->InstallCount(), installs + 1);
  EXPECT_EQ(plat::BigCursorPictureSize(0).Width, before.Width / 2 * 9);
  EXPECT_EQ(WindowSize(), plat::BigCursorPictureSize(0));
}

// The install step hands the set it replaces to the worker whole: even when
// the worker gets to it at once, the freeing is not left to the main thread.
TEST_F(OverlayBuilds, ThePicturesReplacedAreFreedOnTheWorkerEvenWhenItIsQuick) {
  Open(L"");
  int replaced = 0;
  for (int i = 0; i < CursorKindCount; ++i) replaced += Slot(i).Empty() ? 0 : 1;
  ASSERT_GT(replaced, 0);
  int expected = -1, seen = -1;
  // Inside the install step, right after the hand-over: the worker goes first.
  TBuildQueue::AfterDispose = [&] {
    expected = TPicture::LiveCount() - replaced;
    for (int i = 0; i < 300 && TPicture::LiveCount() > expected; ++i) Sleep(10);
    seen = TPicture::LiveCount();
  };
  struct Unset {
    ~Unset() { TBuildQueue::AfterDispose = nullptr; }
  } unset;
  Setting.BigCurExpRatio = 7;
  LoadBigCursorImages();
  ASSERT_TRUE(WaitOverlayBuilds());
  ASSERT_GE(expected, 0) << "no hand-over seen";
  EXPECT_EQ(seen, expected) << "the worker freed the old pictures while the install step ran";
}

TEST_F(OverlayBuilds, ANewerPictureSetSupersedesTheOneBeingBuilt) {
  const std::wstring a = WritePicture(L"a.png", 8, 8, [](int, int) { return kBlack; });
  const std::wstring b = WritePicture(L"b.png", 5, 3, [](int, int) { return kBlack; });
  Open(L"");
  const std::uint32_t installs = MV_BigCurF->Builder->InstallCount();
  {
    BuildGate gate;
    Setting.BigCurFile = a;
    LoadBigCursorImages();
    ASSERT_TRUE(gate.WaitHeld(1));
    Setting.BigCurFile = b;  // chosen again before the first finished
    LoadBigCursorImages();
    ASSERT_TRUE(gate.WaitHeld(2)) << "the first build gave way to the second";
    gate.Open();
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  EXPECT_EQ(MV_BigCurF->Builder->InstallCount(), installs + 1) << "only the newest is installed";
  EXPECT_EQ(MV_BigCurF->Builder->Installed(), MV_BigCurF->Builder->Requested());
  EXPECT_EQ(plat::BigCursorPictureSize(0), (plat::Size{5, 3}));
  EXPECT_EQ(WindowSize(), (plat::Size{5, 3}));
}

TEST_F(OverlayBuilds, ShutDownDuringABuildEndsItAndFreesEverything) {
  const std::wstring a = WritePicture(L"a.png", 8, 8, [](int, int) { return kBlack; });
  CreateCursorForm();
  Open(L"");  // waits for both first builds: the gate comes between builds
  BuildGate gate;
  MV_CursorF->CursorInitialization();
  Setting.BigCurFile = a;
  LoadBigCursorImages();
  ASSERT_TRUE(gate.WaitHeld(2));
  // Both workers are held in a build; shut-down cancels and waits for them.
  FreeBigCurForm();
  FreeCursorForm();
  EXPECT_EQ(MV_BigCurF, nullptr);
  EXPECT_EQ(MV_CursorF, nullptr);
  EXPECT_FALSE(BigCurFirstSetPending);
  PumpFor(50);  // a late message finds no window and changes nothing
  // The fixture checks that no decoded picture outlived the window.
}

TEST_F(OverlayBuilds, GifSetDecodesOncePerLoadAndKeepsThePictureOfAnUndecodableFile) {
  const COLORREF palette[4] = {kWhite, RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
  const auto frame = [](int w, int h, std::uint8_t i) {
    return TGifFrame{std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), i)};
  };
  const std::wstring first = Write(L"g.1.4.4.gif", EncodeGif(6, 5, palette, {frame(6, 5, 1), frame(6, 5, 2)}));
  Write(L"g.2.0.0.gif", "GIF89a, but nothing a decoder can read");
  Write(L"g.3.1.1.gif", EncodeGif(3, 7, palette, {frame(3, 7, 2), frame(3, 7, 3)}));
  Open(first);
  ASSERT_TRUE(BigCurGifMode);
  ASSERT_EQ(BigCurGifFile[1], dir_.File(L"g.2.0.0.gif"));
  const int decodes = TPicture::DecodeCount();

  plat::ShowBigCursorGif(2);
  EXPECT_EQ(WindowSize(), (plat::Size{3, 7}));
  EXPECT_EQ(Shown().Pixel(1, 1), palette[2]);
  // The status whose file exists but cannot be decoded keeps what shows.
  plat::ShowBigCursorGif(1);
  EXPECT_EQ(MV_BigCurF->imgBigCur.Tag, 1);
  EXPECT_EQ(WindowSize(), (plat::Size{3, 7}));
  EXPECT_EQ(Shown().Pixel(1, 1), palette[2]);
  plat::ShowBigCursorGif(0);
  EXPECT_EQ(WindowSize(), (plat::Size{6, 5}));
  EXPECT_EQ(Shown().Pixel(1, 1), palette[1]);
  plat::ShowBigCursorGif(3);
  EXPECT_EQ(TPicture::DecodeCount(), decodes) << "a change of status decodes nothing";
}

}  // namespace
