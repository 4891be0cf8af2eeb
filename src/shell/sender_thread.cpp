#include "shell/sender_thread.h"

#include "hooks/input_ring.h"
#include "hooks/mouse_engine.h"
#include "platform/window.h"

void SndInpHideCursor() {
  plat::SetCursorWindowAlpha(0);
  if (HideCursorProc) HideCursorProc(false);
}

void TACFSndInpThread::Execute() {
  SndInpHideCursorSync = [] { TThread::Synchronize(SndInpHideCursor); };
  while (!Terminated()) {
    SenderPass();
    Sleep(30);
  }
}
