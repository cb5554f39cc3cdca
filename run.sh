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

velvane_build velvane velvane-standin

BIN="$PWD/build/bin"
DATA="$PWD/build/standin-data"
INI="$BIN/VLVN_S.ini"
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

VELVANE_STANDIN_PASSWORD="$PASSWORD" "$BIN/velvane-standin" --listen 127.0.0.1:0 --data "$DATA" --seed demo \
  >"$LOG" 2>&1 &
STANDIN_PID=$!

PORT=""
echo "Starting the stand-in (the first start seeds the demo database)..."
for _ in $(seq 1 1200); do
  PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$LOG" | head -n 1)
  [ -n "$PORT" ] && break
  if ! kill -0 "$STANDIN_PID" 2>/dev/null; then
    echo "The stand-in did not start:" >&2
    cat "$LOG" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$PORT" ]; then
  echo "The stand-in did not report its port in time:" >&2
  cat "$LOG" >&2
  exit 1
fi
echo "Stand-in listening on 127.0.0.1:$PORT"

# Sets keys of one [DataBase_N] section of the settings file (code page 932,
# CR LF) byte for byte: every other line stays as it was. The file is
# replaced in one step.
ini_set_profile() {  # file index key=value...
  local file=$1 index=$2
  shift 2
  local tmp
  tmp=$(mktemp "$file.XXXXXX")
  [ -f "$file" ] || : >"$file"
  # Values travel through the environment: awk -v would read backslashes,
  # and a CP932 second byte can be one.
  SECTION="database_$index" ASSIGNMENTS="$(printf '%s\n' "$@")" LC_ALL=C awk '
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    function flush_missing(   k) {
      for (k = 1; k <= n; k++) if (!done[k]) { printf "%s=%s\r\n", key[k], value[k]; done[k] = 1 }
    }
    BEGIN {
      section = ENVIRON["SECTION"]
      n = split(ENVIRON["ASSIGNMENTS"], lines, "\n")
      m = 0
      for (i = 1; i <= n; i++) {
        if (lines[i] == "") continue
        p = index(lines[i], "=")
        m++; key[m] = substr(lines[i], 1, p - 1); value[m] = substr(lines[i], p + 1)
      }
      n = m; inside = 0; seen = 0
    }
    {
      sub(/\r$/, "")
      t = trim($0)
      if (t ~ /^\[.*\]$/) {
        if (inside) { flush_missing(); inside = 0 }
        name = tolower(trim(substr(t, 2, length(t) - 2)))
        if (name == section && !seen) { inside = 1; seen = 1 }
        print $0 "\r"
        next
      }
      if (inside && (p = index($0, "=")) > 0) {
        k = tolower(trim(substr($0, 1, p - 1)))
        for (j = 1; j <= n; j++) if (!done[j] && tolower(key[j]) == k) {
          printf "%s=%s\r\n", substr($0, 1, p - 1), value[j]; done[j] = 1; next
        }
      }
      print $0 "\r"
    }
    END {
      if (inside) flush_missing()
      if (!seen) { printf "[DataBase_%s]\r\n", substr(section, 10); flush_missing() }
    }' "$file" >"$tmp"
  mv -f "$tmp" "$file"
}

# Prints "index|Pass|found" of the profile named $2, else
# "index||new" of the first unused profile, else nothing.
ini_find_profile() {  # file cp932-name
  [ -f "$1" ] || { printf '0||new\n'; return; }
  WANTED="$2" LC_ALL=C awk '
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    {
      sub(/\r$/, "")
      t = trim($0)
      if (t ~ /^\[.*\]$/) {
        sec = tolower(trim(substr(t, 2, length(t) - 2)))
        cur = (sec ~ /^database_([0-9]|[12][0-9])$/) ? substr(sec, 10) + 0 : -1
        if (cur >= 0) present[cur] = 1
        next
      }
      if (cur >= 0 && (p = index($0, "=")) > 0) {
        k = tolower(trim(substr($0, 1, p - 1)))
        if ((k == "name" || k == "pass") && !((cur, k) in val)) val[cur, k] = trim(substr($0, p + 1))
      }
    }
    END {
      wanted = ENVIRON["WANTED"]
      for (i = 0; i < 30; i++) if (present[i] && val[i, "name"] == wanted) { printf "%d|%s|found\n", i, val[i, "pass"]; exit }
      for (i = 0; i < 30; i++) if (!present[i] || val[i, "name"] == "") { printf "%d||new\n", i; exit }
    }' "$1"
}

NAME_CP932=$(printf '%s' 'デモ (ローカル)' | iconv -f UTF-8 -t CP932)
FOUND=$(ini_find_profile "$INI" "$NAME_CP932")
if [ -z "$FOUND" ]; then
  echo "All 30 connection profiles are in use; no demo profile added." >&2
else
  IFS="|" read -r INDEX OLD_PASS STATE <<<"$FOUND"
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
    ini_set_profile "$INI" "$INDEX" "Server=127.0.0.1,$PORT" "Pass=$PASS_VALUE"
  else
    ini_set_profile "$INI" "$INDEX" "Name=$NAME_CP932" "Server=127.0.0.1,$PORT" "DB=demo" "User=sa" \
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
