#!/usr/bin/env bash
# Builds Velvane, starts the local SQL Server stand-in with its demo database,
# adds the connection profile "デモ (ローカル)" for it and opens the program.
# The stand-in stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

velvane_install_deps

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set. Velvane is a desktop program."
  echo "On a machine without a screen, run it inside a virtual one:"
  echo "    xvfb-run -a -s '-screen 0 1280x1024x24' ./run.sh"
  exit 1
fi

velvane_build velvane velvane-standin velvane-profile

BIN="$PWD/build/bin"
DATA="$PWD/build/standin-data"
# The settings file is where the program will look for it: VELVANE_HOME when
# set, else beside the program in this build folder.
if [ -n "${VELVANE_HOME:-}" ]; then
  mkdir -p "$VELVANE_HOME"
  INI="$VELVANE_HOME/VLVN_S.ini"
else
  INI="$BIN/VLVN_S.ini"
fi
mkdir -p "$DATA"

# A fresh password for sa on every start; it never touches the disk.
PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
LOG=$(mktemp)
STANDIN_PID=""
stop_standin() {
  if [ -n "$STANDIN_PID" ] && kill -0 "$STANDIN_PID" 2>/dev/null; then
    kill -TERM "$STANDIN_PID" 2>/dev/null || true
    wait "$STANDIN_PID" 2>/dev/null || true
  fi
  rm -f "$LOG"
}
trap stop_standin EXIT
trap 'exit 130' INT TERM

# The demo keeps one port from run to run, so that its per-connection folder
# (SQL history, WHERE files, traces), named after the server, stays the same.
# Only when that port is taken does the stand-in take a free one.
DEMO_PORT="${VELVANE_DEMO_PORT:-14330}"

# Starts the stand-in on the given port (0: any free one) and waits for the
# port it announces; fails when it ends before that.
start_standin() {
  : >"$LOG"
  VELVANE_STANDIN_PASSWORD="$PASSWORD" "$BIN/velvane-standin" --listen "127.0.0.1:$1" --data "$DATA" --seed demo \
    >"$LOG" 2>&1 &
  STANDIN_PID=$!
  PORT=""
  for _ in $(seq 1 1200); do
    # The stand-in announces its port in the line tests/support/StandinProcess reads.
    PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$LOG" | head -n 1)
    [ -n "$PORT" ] && return 0
    if ! kill -0 "$STANDIN_PID" 2>/dev/null; then
      wait "$STANDIN_PID" 2>/dev/null || true
      STANDIN_PID=""
      return 1
    fi
    sleep 0.1
  done
  echo "The stand-in did not report its port in time:" >&2
  cat "$LOG" >&2
  exit 1
}

echo "Starting the stand-in (the first start seeds the demo database)..."
if ! start_standin "$DEMO_PORT"; then
  echo "The stand-in could not listen on port $DEMO_PORT ($(head -n 1 "$LOG")); it takes a free port this time."
  if ! start_standin 0; then
    echo "The stand-in did not start:" >&2
    cat "$LOG" >&2
    exit 1
  fi
fi
echo "Stand-in listening on 127.0.0.1:$PORT"

# The demo profile goes into the settings file through the program's own
# settings-file code, so it is written exactly as the login screen would.
profile() { "$BIN/velvane-profile" --settings "$INI" "$@"; }
FIND_STATUS=0
FOUND=$(profile find 'デモ (ローカル)') || FIND_STATUS=$?
if [ "$FIND_STATUS" -ne 0 ] && [ "$FIND_STATUS" -ne 1 ]; then
  echo "Could not read the settings file $INI." >&2
  exit 1
elif [ "$FIND_STATUS" -eq 1 ]; then
  echo "All 30 connection profiles are in use; no demo profile added." >&2
else
  read -r INDEX STATE <<<"$FOUND"
  OLD_PASS=""
  if [ "$STATE" = found ]; then OLD_PASS=$(profile get "$INDEX" Pass); fi
  # The password goes to the desktop's secret store when one answers; the
  # settings file keeps only a reference to it.
  PASS_VALUE=""
  if command -v secret-tool >/dev/null 2>&1; then
    ID=$(cat /proc/sys/kernel/random/uuid)
    if printf '%s' "$PASSWORD" | timeout 20 secret-tool store --label="Velvane demo (sa)" \
         user "$ID" server Velvane type plaintext 2>/dev/null; then
      PASS_VALUE="keychain:$ID"
      case "$OLD_PASS" in
        keychain:?*) timeout 20 secret-tool clear user "${OLD_PASS#keychain:}" server Velvane 2>/dev/null || true ;;
      esac
    fi
  fi
  if [ "$STATE" = found ]; then
    profile set "$INDEX" "Server=127.0.0.1,$PORT" "Pass=$PASS_VALUE"
  else
    profile set "$INDEX" "Name=デモ (ローカル)" "Server=127.0.0.1,$PORT" "DB=demo" "User=sa" \
      "Pass=$PASS_VALUE" "LoginMode=1"
  fi
  if [ -n "$PASS_VALUE" ]; then
    echo "Profile \"デモ (ローカル)\" (接続$(printf '%02d' $((INDEX + 1)))) is ready; its password is in your secret store."
  else
    echo "Profile \"デモ (ローカル)\" (接続$(printf '%02d' $((INDEX + 1)))) is ready."
    echo "No secret store is running: type this password for sa on the login screen:"
    echo "    $PASSWORD"
  fi
fi

"$BIN/velvane"
