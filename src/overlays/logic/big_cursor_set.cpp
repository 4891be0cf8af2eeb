#include "overlays/logic/big_cursor_set.h"

TBigCurSetInfo BigCurSet;
