// Replaced by the tracker's worker; kept only while the image set is built apart.
#include "overlays/big_cursor_thread.h"
void StartBigCursorThread() {}
void StopBigCursorThread() {}
