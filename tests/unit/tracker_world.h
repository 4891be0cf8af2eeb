// The engine's world with a cursor set and a tracker that ticks against the
// fakes: the cases drive the engine or the pointer, then tick, and read what
// the overlays and the system cursors show.
#pragma once

#include <gtest/gtest.h>

#include "engine_world.h"
#include "fake_cursor.h"
#include "fake_input.h"
#include "fake_overlay.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/big_cursor_tracker.h"

class TrackerWorld : public ::testing::Test {
 protected:
  static constexpr plat::CursorHandle kArrow = 0x10003;

  void SetUp() override {
    world.Start();
    fake::ResetInput();
    fake::ResetOverlay();
    BigCurSet = {};
    set_.CursorInitialization();
    Current() = &set_;
    fake::Cursors.pointer = kArrow;
  }
  void TearDown() override {
    Current() = nullptr;
    BigCurSet = {};
  }
  bool Tick() {
    PublishTrackerSetting();  // what the settings window's last change did
    return TrackerTick(t_, set_, [](TBigCursorTracker& t) { BigCursorUpdate(t, *Current()); });
  }

  EngineWorld world;
  TCursorSet set_;
  TBigCursorTracker t_;

 private:
  // The update runs through a plain function, as on the tracker's thread.
  static TCursorSet*& Current() {
    static TCursorSet* set = nullptr;
    return set;
  }
};
