#include "hooks/hook_state.h"

#include "hooks/process_facts.h"

#include "hooks/engine_host.h"
#include "hooks/hook_watch.h"
#include "overlays/logic/cursor_state.h"
#include "settings/setting.h"

TWheelRecord Wheel;
TRingRecord Ring;
TChatRecord Chat;
TMotionRecord Motion;
THookRecord Hooks;

void ResetHookEngine() {
  Wheel = {};
  ResetProcessFacts();
  Ring = {};
  Chat = {};
  Motion = {};
  Hooks = {};
  HookWatch = {};
  ResetCursorState();
  EngineHost = {};
  HookPaused = false;
}
