#include "shell/sender_thread.h"

#include "hooks/engine_host.h"
#include "hooks/input_ring.h"
#include "platform/thread_owner.h"
#include "platform/window.h"

void SndInpHideCursor() {
  plat::SetCursorWindowAlpha(plat::cwParked);
  if (EngineHost.HideCursor) EngineHost.HideCursor(false);
}

void TACFSndInpThread::Execute() {
  const TOwnerBinding owner(TThreadRole::Sender);
  while (!Terminated()) {
    SenderPass();
    Sleep(30);
  }
}
