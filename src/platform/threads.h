// The thread map: every thread the program starts, who starts and stops it,
// what it writes and reads of what another thread sees, and how it hands
// work over. Documentation only, kept here, at the bottom of the layers, so
// that any file may point at it; a new thread is added to this list before
// it is written. Where a thread reads something it should not, the entry
// says so under "Gap".
//
// The rules every entry keeps:
// - Windows, cursors, pictures, the settings record and the hook engine's
//   records belong to the main thread. A worker reaches them through a
//   synchronised call (TThread::Synchronize, platform/win32/thread.h: the
//   main thread runs the function while the worker waits) or a posted
//   message; the main thread never waits for a worker, except to end it
//   and for off-main work, whose end it waits for while it dispatches.
// - A word two threads share is a TShared (platform/shared_word.h) or a
//   std::atomic: one store, one load, no lock. The ring has one writer per
//   index. Only the builders' queue and the queue of synchronised calls
//   use a mutex, each held for a push or a swap. A write to a word with
//   one owner names it (OwnerWrite, CheckOwner: platform/thread_owner.h),
//   and a word with more than one writer names them all (CheckOwners); the
//   test builds check it (the native tests, the Windows tests and the
//   program the end-to-end scenarios run, which ends at the first fault).
//   The sender, the two trackers and each builder claim their role at the
//   top of their thread (TOwnerBinding); a role nobody holds is the main
//   thread's. Checked on the main thread: the sender's wheel-button words,
//   Ring.WriteIndex, WheelState, TrackerSetting (PublishTrackerSetting),
//   CaretBlinkTime, CursorWidth, ImeCaretPaused, and every cursor flag
//   (overlays/logic/cursor_state.h) at each path that writes it: the two
//   hooks, the wheel machine's dispatcher, the idle countdown, the edge
//   reversal, a set installed, the tracker's update, the tray menu, the
//   settings window, the mark editor, the big cursor's pictures. Checked on
//   the workers: the sender's pass (SenderPass: Ring.ReadIndex,
//   ClickDownFlags and ClickDownData, PressesReplayed, FineSentUs); the
//   cursor tracker's tick (CurPosLost, CursorHideRestart); the IME caret tracker's
//   tick and end (ImeOpen). Checked with two writers: CursorRefresh (main,
//   and the cursor tracker, which takes it, and a builder giving back its
//   hold on the default cursors), CurHidden (main and the cursor tracker,
//   TCursorSet::HideCursor), CaretBlinkNow (main and the IME caret tracker,
//   ChangeCaretBlinkTime), DefaultCursorHolds (main and a builder),
//   CursorHideRestart (the tracker's tick sets it, the main thread's idle
//   countdown takes it: each checks its own side). Not
//   checked: the crash filter's one write (below), on whatever thread
//   failed.
// - A thread is ended before what it reads goes: shut-down frees the
//   threads before the windows and the records they use
//   (TMV_MainF::FormDestroy, shell/main_form.cpp).
//
// Four ways start a thread: TThread (platform/win32/thread.h), TTickThread
// (its kind whose wait a stop request cuts short; FreeThread sends that
// request), std::thread inside
// TBuildQueue (overlays/logic/build_queue.h), and a raw CreateThread in
// RunOffMainThread (ui/off_main_thread.h).
//
// ---------------------------------------------------------------------------
// Main thread (TApplication::Run, platform/win32/forms.cpp)
//   Starts:  the process; all other threads are started from it.
//   Runs:    the message loop; inside it the low-level mouse and keyboard
//            hooks (the system calls them on the thread that installed
//            them), every window procedure and timer, the settings window,
//            the synchronised calls of the workers (the utility window's
//            message, CheckSynchronize), the deferred scroll steps after
//            each hook call (SetAfterHooksWork).
//   Writes:  everything not listed under another thread: Setting and the
//            values derived from it (settings/setting.h), the hook engine's
//            records (hooks/hook_state.h) but for the sender's fields below,
//            the cursor flags (overlays/logic/cursor_state.h), the overlays,
//            Ring.WriteIndex and the slots behind it.
//   Hands over: ring items to the sender; build requests to the builders;
//            the cursor tracker only a wake (TrackerWake); the caret
//            tracker nothing: both look for themselves (below).
//
// Sender (TACFSndInpThread, shell/sender_thread.cpp; TTickThread)
//   Starts:  TMV_MainF::FormCreate, after the overlays, before the hooks.
//   Stops:   TMV_MainF::FormDestroy, after the hooks are out (FreeThread:
//            the stop request cuts its wait short; at most one pass, a
//            run of wheel items, is finished first).
//   Cycle:   none. It sleeps on the ring's event until QueueInput publishes
//            an item (EngineHost.WakeSender: a SetEvent after the index
//            moved, the only thing the hook path adds), then runs
//            SenderPass (hooks/input_ring.cpp) back to back until the ring
//            is empty; the notches of a run keep their 1 ms pause. A fine
//            wheel item within its axis's 4 ms gap makes the pass nap out
//            the rest (SenderNap: its stop event with a time-out) and sum
//            the fine items that came meanwhile. A pair whose second half
//            is not in yet is looked at again 30 ms later.
//   Writes:  Ring.ReadIndex (it alone); Ring.ClickDownFlags and
//            ClickDownData, Ring.FineSentUs, FineSent and FineHeld (it
//            alone); Ring.PressesReplayed, a count the
//            main thread takes at its next hook entry (TakeReplays,
//            hooks/wheel_machine.cpp), so WheelState has the main thread as
//            its one writer; the system's input queue (SendInput, each
//            event marked InjectMarker).
//   Reads:   Ring.WriteIndex (acquire) and the slots it published;
//            EngineHost.HideCursorWindowSync (set before the thread starts,
//            cleared after it ends); WheelBtnDownFlag, WheelBtnUpFlag and
//            WheelBtnXButton, shared words (settings/setting.h) that the
//            main thread derives anew in UpdateButtonMessages (a settings
//            change, a Control Panel refresh, the suspend hotkey). Each is
//            read on its own: a press replayed in the instant they change
//            may mix the old button and the new.
//   Hands over: the ring (one writer per index, the slot filled before the
//            index moves); a synchronised call (SndInpHideCursor) before a
//            replayed wheel-button press; what it injects comes back to the
//            main thread through the mouse hook, where InjectMarker tells it.
//
// Registry monitor (TACFRegMonThread, shell/reg_monitor.cpp; TTickThread)
//   Starts:  TMV_MainF::FormCreate. Stops: TMV_MainF::FormDestroy
//            (FreeThread; the stop request ends its wait).
//   Cycle:   none. It waits on the "\Control Panel" change event and its
//            stop event together.
//   Writes:  nothing shared (its own key and the event "RegMonitorChange").
//   Reads:   nothing shared.
//   Hands over: a synchronised call that restarts tmRegChange; the refresh
//            itself (system parameters, cursor set, big-cursor pictures)
//            runs on the main thread when that timer fires.
//
// Cursor tracker (TBigCursorThread, overlays/big_cursor_thread.cpp; TTickThread)
//   Starts:  CreateBigCurForm (from FormCreate). Stops: the big cursor
//            window's FormDestroy (StopBigCursorThread: a stop request cuts
//            the wait short; a synchronised call in flight is served while
//            the main thread waits for the end).
//   Cycle:   TrackerTick (the pointer's position and cursor, then, if a
//            watched value moved, one update on the main thread) when
//            woken: by TrackerWake (platform/wake_signal.h, settings/
//            setting.h), which the hook adapters raise (pointer input only
//            while the tracker wants it: Wanted), as does the main loop
//            after any message that left CursorRefresh set (MainLoopWork,
//            shell/main_form.cpp), the hotkey, display and session messages
//            and PublishTrackerSetting; by the system's cursor name-change,
//            foreground and desktop-switch notices (SetWinEventHook, out of
//            context, to this thread's queue, hooked only while it serves
//            something; Wine 8 sends none). While the pointer moves it looks every
//            Setting.CurInterval ms (10..1000). After a move from rest it
//            reads the position alone until the system has made the move
//            (the hooks see it first): it spins 2 ms, then reads every ms
//            up to 30 ms or the interval, and looks at once. At rest it
//            waits on its wake event (which the stop request also sets) and
//            its queue: kSlowLookMs (2 s, overlays/logic/tracker_rest.h)
//            while TrackerServes, a look that asks GetCursorInfo alone and
//            looks fully only if the pointer or its cursor moved; otherwise
//            without end.
//   Writes:  CurPosLost, CursorRefresh (taken by exchange), CursorHideRestart
//            and CursorHideRestartAt; TrackerWake's Asleep, Pending (taken),
//            Wanted and Wakes (the main thread writes Inputs and Moves);
//            when the pointer cannot be read (a secure desktop), it calls
//            the cursor set's HideCursor itself, which puts the default
//            cursors back and writes CurHidden (it reads no handle of the set).
//   Reads:   the cursor flags (overlays/logic/cursor_state.h), all shared
//            words; the pointer's cursor; MV_CursorF (set before the
//            thread starts, cleared after it ends); CurInterval,
//            CursorCrossLine, CursorReverse, CursorLeftHand, CursorHideTime
//            and ImeMark from
//            TrackerSetting (settings/setting.h), shared words the main
//            thread copies from Setting at each change of the record
//            (PublishTrackerSetting: the settings window's apply and remap
//            undo, InstallSetting, LoadSetting, and the tracker's start),
//            never from the live record, which the settings window writes
//            field by field and replaces whole on "元に戻す".
//   Hands over: a synchronised call (BigCursorUpdate, overlays/logic/
//            big_cursor_tracker.cpp) that draws, places and installs on the
//            main thread while the tracker waits. The idle countdown
//            (overlays/logic/idle_countdown.h) is the main thread's: one
//            timer set for its moment; the tracker only stamps a move it
//            alone saw (CursorHideRestartAt, then CursorHideRestart).
//
// IME caret tracker (TImeCaretWorker, overlays/ime_caret_form.cpp; TTickThread)
//   Starts:  CreateImeCaretForm (from FormCreate). Stops: the caret window's
//            FormDestroy (FreeImeCaretForm from FormDestroy), which then
//            puts the caret blink time back.
//   Cycle:   ImeCaretTick (overlays/logic/ime_caret.cpp), the focused
//            window's caret and its input method's state, then a sleep as
//            long as ImeCaretSleepMs says: 100 ms while a caret is there,
//            a 5 s slow look without one (which asks only the focus and
//            its input method's state), for ever with ImeCaret and
//            ImeMark off or the session locked. Woken early by the system's
//            notices (SetWinEventHook on this thread, out of context, only
//            while a feature is on: the foreground, the focus, and the
//            focused thread's caret shown or moved; Wine 8 sends the focus
//            but no caret notices), by WatchTrackerSetting (a settings
//            change), by WakeImeCaretTracker (lock and unlock) and, in its
//            slow rest only, by a key (CaretTrackerKeyWake, raised by the
//            keyboard hook: keys switch input methods). It pumps
//            its own message queue for the notices.
//   Writes:  ImeOpen, raising TrackerWake when it changes (the cursor
//            tracker draws the marks); CaretBlinkNow and CaretBlinkChanges
//            with the system's caret blink time (ChangeCaretBlinkTime); all
//            shared words.
//   Reads:   ImeCaretPaused, CaretBlinkTime (shared words); ImeCaret,
//            ImeMark, ImeCaretNon, ImeColor, ImeColorNon and ImeCaretMaxLen
//            from TrackerSetting, published as for the cursor tracker above.
//   Hands over: a synchronised call (ImeCaretUpdate) that moves, colours and
//            shows the caret window on the main thread.
//
// Cursor-set builder (the TBuildQueue of MV_CursorF's TCursorSet; std::thread)
//   Starts:  at the first build request or disposal after the own-cursor
//            window asked for a worker (UseBuildWorker, overlays/cursor_form.cpp).
//   Stops:   FreeCursorForm (StopBuilds: cancel the build in flight, join).
//   Writes and reads: only what a request carries (settings copied, cursor
//            copies, file names) and the queue's own fields; the table in
//            overlays/logic/build_queue.h lists each, with DefaultCursorHolds
//            and CursorRefresh.
//   Hands over: the finished build under the queue's mutex, then a posted
//            WM_OVERLAY_BUILT; the main thread installs it in one short step
//            (DeliverBuild) and hands what it replaced back to be freed.
//
// Big-cursor picture builder (TMV_BigCurF::Builder, overlays/big_cursor_form.cpp;
// a TBuildQueue, std::thread)
//   Starts:  at the first picture request (LoadBigCursorImages).
//   Stops:   the big cursor window's FormDestroy (Builder->Shutdown), after
//            the cursor tracker.
//   Writes and reads, hands over: as the cursor-set builder; it posts
//            WM_OVERLAY_BUILT to the big cursor window.
//
// Off-main-thread work (RunOffMainThread, ui/off_main_thread.cpp; CreateThread)
//   One thread per call, for work longer than the main thread may hold:
//   the settings window's save and the start-up change that follows it
//   (ui/setting_window_buttons.cpp), its revert (LoadedSetting), and the
//   definition files' load and save (ui/setting_window_applist.cpp).
//   Starts:  the call. Stops: its work returning; the caller waits for the
//            thread's end while it dispatches messages (so the hooks go on),
//            with the window that asked disabled.
//   Writes:  the caller's locals it was given by reference (the result, a
//            loaded list or record); files.
//   Reads:   copies the caller made (the record, the list, the file name);
//            the revert also reads IniFileName and CursorWidth, a shared
//            word, as the main thread writes it when the settings window's
//            DPI changes, which the caller's message loop can run meanwhile.
//   Hands over: the thread's end: the caller reads the results only after
//            its handle is signalled.
//
// Dialog threads (RunDialogOffMainThread, ui/off_main_thread.cpp; CreateThread)
//   One per common dialog: the definition file's open and save dialogs
//   (ui/setting_window_applist.cpp), the colour dialog
//   (ui/setting_window_apply.cpp). Each is a COM apartment of its own.
//   Starts, stops, hands over: as the off-main-thread work.
//   Writes:  the dialog's own record (OPENFILENAMEW, CHOOSECOLORW) in the
//            caller's frame. Reads: that record.
//
// Trace writer (TTraceWriterThread, shell/trace_writer.cpp; TTickThread).
// Only with the user's trace ([Common] Trace=1).
//   Starts:  TraceStart, from FormCreate once the settings are read, only
//            with Trace=1. Stops: TraceStop, last in FormDestroy: the trace
//            points go off, what is queued is written, the thread is joined,
//            and the main thread writes the last line ("shut-down") itself.
//   Cycle:   none while nothing is traced. A record wakes it (TracePut
//            signals once the writer said it sleeps, TraceWriterWaiting);
//            it drains the ring into Movaly.log at once, then holds off
//            100 ms so a burst costs few drains, then sleeps again.
//   Writes:  Movaly.log and its one rotation (it alone); the ring's reading
//            side. Reads: the records in the ring.
//   Hands over: the other way round: any thread, hook calls included,
//            hands it fixed-size records through a lock-free ring of many
//            writers and one reader (shell/logic/trace_log.h), dropping and
//            counting when full; TraceOn, an atomic word, says whether to.
//            WheelTraceProc is set and called on the main thread only.
//
// GDI+'s background thread
//   Started by GdiplusStartup (TGdiPlusSession, platform/win32/picture.cpp)
//   with the first session (the big cursor window holds one for its life)
//   and ended by the last session's GdiplusShutdown. It belongs to GDI+ and
//   touches nothing of the program's.
//
// Any thread: the crash filter (shell/crash_restore.h) runs on the thread
// that failed; it puts the system cursors and the caret blink time back,
// with no allocation, lock or wait.
#pragma once
