#!/bin/bash
# Run once inside the 32-bit guest when its image is made (the disk kept):
# what the skipped package configuration would have done that the tests
# need, and a ready Wine session prefix, so that every later boot starts
# warm (a new prefix costs more than a minute under emulation).
set -euo pipefail
ldconfig
fc-cache -s
# The new prefix: Wine's loader waits at most five minutes for it, which an
# emulated guest keeps well inside when the host's cores are free (about a
# minute and a half); on a host busy with other work it may not.
bash tests/e2e/session.sh start
. "$MOVALY_SESSION_DIR/env.sh"
wine cmd.exe /c ver </dev/null
bash tests/e2e/session.sh stop
