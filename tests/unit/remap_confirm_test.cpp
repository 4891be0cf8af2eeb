// Which changes of the chattering page ask the user to confirm a remapped
// left or right button, and what going back puts back.
#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "ui/logic/remap_confirm.h"

namespace {

TEST(RemapConfirm, AsksOnlyWhenALeftOrRightButtonIsRemappedAnew) {
  struct Case {
    const char* name;
    TRemapFields before, after;
    bool asks;
  };
  const Case cases[] = {
      {"left acts as the first X button", {1, {0, 0, 0, 0, 0}}, {1, {4, 0, 0, 0, 0}}, true},
      {"right disabled", {1, {0, 0, 0, 0, 0}}, {1, {0, 1, 0, 0, 0}}, true},
      {"left changes from one replacement to another", {1, {2, 0, 0, 0, 0}}, {1, {3, 0, 0, 0, 0}}, true},
      {"the remap mode comes on over a remapped left", {0, {4, 0, 0, 0, 0}}, {1, {4, 0, 0, 0, 0}}, true},
      {"discard mode over a remapped left", {1, {4, 0, 0, 0, 0}}, {2, {4, 0, 0, 0, 0}}, false},
      {"left given back its action", {1, {4, 0, 0, 0, 0}}, {1, {0, 0, 0, 0, 0}}, false},
      {"the middle and X buttons", {1, {0, 0, 0, 0, 0}}, {1, {0, 0, 2, 5, 5}}, false},
      {"left set while the mode is off", {0, {0, 0, 0, 0, 0}}, {0, {4, 0, 0, 0, 0}}, false},
      {"a value out of range acts as none", {1, {0, 0, 0, 0, 0}}, {1, {6, -1, 0, 0, 0}}, false},
      {"another field while left stays remapped", {1, {4, 0, 0, 0, 0}}, {1, {4, 0, 3, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TACFSetting s = DefaultSetting();
    PutRemapFields(c.after, s);
    EXPECT_EQ(RemapFieldsOf(s), c.after);
    EXPECT_EQ(RemapNeedsConfirm(c.before, s), c.asks);
  }
}

}  // namespace
