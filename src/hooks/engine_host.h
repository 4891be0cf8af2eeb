// What the engine calls in the program around it. Start-up fills the record
// once the windows exist and shut-down clears it, so the engine never
// includes the shell or the overlays' windows; tests fill it with their own.
// An empty entry means "nothing to do".
#pragma once

struct TEngineHost {
  // Installs the cursor set for the current state (the own-cursor window's set).
  void (*HideCursor)(bool hide) = nullptr;
  // Ends keyboard or mouse cleaning.
  void (*EndCleaning)() = nullptr;
  // Sender thread: releases the own-cursor window on the main thread and waits.
  void (*HideCursorWindowSync)() = nullptr;
  // Wakes the sender thread: an item was published in the ring. Called on
  // the hook path, so it only signals (no allocation, no wait).
  void (*WakeSender)() = nullptr;
  // Sender thread: waits `ms` unless a stop request comes first (then false).
  // Empty: a plain sleep.
  bool (*SenderNap)(unsigned ms) = nullptr;
  // True while the cross line shows.
  bool (*CrossLineShown)() = nullptr;
};

extern TEngineHost EngineHost;
