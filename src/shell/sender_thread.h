// The thread that injects what the hooks queue in the synthetic-input ring.
#pragma once

#include "platform/win32/thread.h"

// Sleeps until the ring has work (WakeSender) or a stop request comes, and
// then injects at once: nothing wakes it while nothing is queued.
class TACFSndInpThread : public TTickThread {
 protected:
  void Execute() override;
};

// Signals the sender that an item was published (EngineHost.WakeSender).
// Only sets an event that lives as long as the process, so a call after the
// sender ended, or before it started, is harmless: the item waits for the
// next sender's first look.
void WakeSender();

// The sender's wait inside a pass (EngineHost.SenderNap): `ms`, or less
// when a stop request comes (then false). Sender thread only; false at once
// when no sender runs.
bool SenderNap(unsigned ms);

// Before a replayed wheel-button press: release the own-cursor window and put
// the right cursors back. Main thread.
void SndInpHideCursor();
