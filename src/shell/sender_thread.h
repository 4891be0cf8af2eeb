// The thread that injects what the hooks queue in the synthetic-input ring.
#pragma once

#include "platform/win32/thread.h"

class TACFSndInpThread : public TThread {
 protected:
  void Execute() override;
};

// Before a replayed wheel-button press: release the own-cursor window and put
// the right cursors back. Main thread.
void SndInpHideCursor();
