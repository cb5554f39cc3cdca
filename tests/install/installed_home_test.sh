#!/usr/bin/env bash
# The installed program keeps the user's files in the user's folders: installed
# under a temporary prefix made read-only, started headless with HOME set to a
# temporary folder, it makes its folders under that HOME (.config/velvane/,
# .local/state/velvane/) and puts nothing beside the binary. Root may write to
# any folder, so the program knows an installation by its layout (bin/ beside
# share/velvane/), and this holds for root too.
#   installed_home_test.sh BUILD_FOLDER
set -euo pipefail

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

build=$1
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
[ -x "$prefix/bin/velvane" ] || fail "no bin/velvane under the prefix"
chmod -R a-w "$prefix"
before=$(cd "$prefix" && find . | sort)

home=$work/home
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
env -u VELVANE_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" XDG_RUNTIME_DIR="$work/run" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/velvane" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  [ -d "$home/.config/velvane" ] && [ -d "$home/.local/state/velvane" ] && break
  kill -0 "$pid" 2>/dev/null || fail "velvane ended at start-up: $(cat "$work/out.log")"
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

[ -d "$home/.config/velvane" ] || fail "no $home/.config/velvane after the start"
[ -d "$home/.local/state/velvane" ] || fail "no $home/.local/state/velvane after the start"
after=$(cd "$prefix" && find . | sort)
[ "$before" = "$after" ] || fail "the start changed the installation: $(diff <(echo "$before") <(echo "$after"))"
# A first start copies nothing: the folders stay empty.
[ -z "$(find "$home" -type f)" ] || fail "a first start wrote files: $(find "$home" -type f)"

# VELVANE_HOME points everything at one folder.
mine=$work/mine
env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" VELVANE_HOME="$mine" XDG_RUNTIME_DIR="$work/run" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/velvane" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  [ -d "$mine" ] && break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
[ -d "$mine" ] || fail "VELVANE_HOME=$mine was not made"
echo "installed_home: passes"
