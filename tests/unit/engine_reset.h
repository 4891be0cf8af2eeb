// Every piece of hook-engine state back to its start, the button values
// derived again from Setting: what a test does before driving the hooks.
#pragma once

#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "settings/setting.h"
#include "settings/system_params.h"

inline void ResetEngineForTest() {
  MouseSwapped = false;
  UpdateButtonMessages();
  ResetHookEngine();
}
