#!/usr/bin/env bash
# The password store against a real Secret Service: gnome-keyring-daemon in a
# private D-Bus session, unlocked for the test, with its keyring in a
# temporary home, so the user's own keyring is never touched. Each step runs
# the login screen in a process of its own (keyring_probe).
#   keyring_test.sh PROBE VELVANE_PROFILE
# Exits 77 (skipped) only where gnome-keyring-daemon cannot start.
set -euo pipefail

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if [ -z "${VELVANE_KEYRING_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus-daemon)"
  command -v gnome-keyring-daemon >/dev/null || skip "gnome-keyring-daemon is not installed (package gnome-keyring)"
  export VELVANE_KEYRING_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

probe=$1
profile_tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/program"
chmod 700 "$XDG_RUNTIME_DIR"
ini=$work/program/VLVN_S.ini

# The daemon ends with the private bus, when this script does.
printf 'unlock-for-the-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 ||
  skip "gnome-keyring-daemon could not start"
printf 'probe' | secret-tool store --label='velvane probe' user probe server velvane-test 2>/dev/null ||
  skip "the keyring started but does not take a secret"

get() { "$profile_tool" --settings "$ini" get "$@"; }
# What a script or another tool finds in the Secret Service under the attributes
# the password store writes (run.sh relies on them).
lookup() { secret-tool lookup user "$1" server Velvane 2>/dev/null || true; }
expect() {
  [ "$2" = "$3" ] || fail "$1: expected [$3], got [$2]"
}

# A password with a character outside ASCII and one that means something in a
# connection string.
password="鍵;pw-$RANDOM"

# Saving keeps the password in the Secret Service and only a reference in the file.
said=$("$probe" "$work/program" save 3 "$password")
expect "messages while saving" "$said" ""
stored=$(get 3 Pass)
case "$stored" in keychain:?*) ;; *) fail "Pass is not a reference: [$stored]" ;; esac
id=${stored#keychain:}
expect "the secret in the Secret Service" "$(lookup "$id")" "$password"
holds_password() { grep -q -F -a -e "pw-" -e "112/119/45/" "$ini"; }
holds_password && fail "the settings file holds the password or its old encoded form"

# A later start reads it back.
expect "the password in a new process" "$("$probe" "$work/program" show 3)" "password: $password"

# Saving again replaces the secret; deleting the profile removes it.
"$probe" "$work/program" save 3 "$password-2" >/dev/null
second=$(get 3 Pass)
second=${second#keychain:}
expect "the first secret after a second save" "$(lookup "$id")" ""
expect "the second secret" "$(lookup "$second")" "$password-2"
expect "messages while deleting" "$("$probe" "$work/program" delete 3)" ""
expect "Pass after deleting" "$(get 3 Pass)" ""
expect "the secret after deleting" "$(lookup "$second")" ""

# velvane-profile takes a password on standard input, never as an argument.
printf '%s\n' "$password" | "$profile_tool" --settings "$ini" password 6
piped=$(get 6 Pass)
expect "the piped password in the Secret Service" "$(lookup "${piped#keychain:}")" "$password"
"$profile_tool" --settings "$ini" set 6 "Pass=$password" 2>/dev/null && fail "a password in the arguments was taken"
expect "Pass after a refused argument" "$(get 6 Pass)" "$piped"
holds_password && fail "the settings file holds the password or its old encoded form"

# With no Secret Service reachable: an old encoded password is still read,
# nothing of a new one is written, and the login screen says so once.
(
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
  # The tool takes no password in its arguments, so the old form is planted by hand.
  "$profile_tool" --settings "$ini" set 5 "Name=old" "Server=127.0.0.1,1" "User=sa" "LoginMode=1"
  printf 'Pass=97/98/99\r\n' >>"$ini"
  expect "an old encoded password" "$("$probe" "$work/program" show 5)" "password: abc"
  said=$("$probe" "$work/program" save 4 "$password")
  expect "messages while saving without a store" "$said" \
    "message: パスワードの保管場所(OSの資格情報ストア)が利用できないため、パスワードは保存しませんでした。"
  expect "Pass without a store" "$(get 4 Pass)" ""
  expect "the profile saved without a store" "$(get 4 Server)" "127.0.0.1,1"
  holds_password && fail "the settings file holds the password or its old encoded form"
  true
)
echo "keyring test passed"
