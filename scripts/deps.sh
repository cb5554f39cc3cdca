#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when
# any is missing. Sourced by run.sh and test.sh.
set -euo pipefail

VELVANE_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format
  qt6-base-dev libgl-dev qt6-translations-l10n
  unixodbc unixodbc-dev tdsodbc freetds-bin libsqliteodbc
  libsqlite3-dev libxlsxwriter-dev zlib1g-dev qtkeychain-qt6-dev libssl-dev
  libgtest-dev libgmock-dev unzip
  clang-14 libclang-rt-14-dev llvm-14
  fonts-noto-cjk
  xvfb xauth libsecret-tools
  dpkg-dev file lintian desktop-file-utils appstream
  gnome-keyring dbus-daemon
)

velvane_install_deps() {
  local missing=()
  for p in "${VELVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # The driver packages register themselves; make sure FreeTDS is known to
  # the driver manager even on images where that step was skipped.
  if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
    local lib
    lib=$(find /usr/lib -name libtdsodbc.so 2>/dev/null | head -n 1)
    printf '[FreeTDS]\nDescription=FreeTDS ODBC driver\nDriver=%s\n' "$lib" > /tmp/velvane-freetds.ini
    odbcinst -i -d -f /tmp/velvane-freetds.ini >/dev/null
  fi
}

# Builds the given targets, or everything when none is named. Warnings stop
# the build only when VELVANE_WERROR=ON is set (as test.sh does).
velvane_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVANE_WERROR="${VELVANE_WERROR:-OFF}" >/dev/null
  if (($#)); then
    cmake --build build -j "$(nproc)" --target "$@"
  else
    cmake --build build -j "$(nproc)"
  fi
}

# The clang build (build-fuzz) of the fuzz targets and of the sanitizer tests:
# everything with AddressSanitizer, UndefinedBehaviorSanitizer and the
# fuzzer's coverage. The compiler is chosen only when the folder is new.
# Optimised lightly and with line tables only, which is what the sanitizers'
# stack traces need and builds in far less time; assertions stay on.
velvane_configure_fuzz() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B "${VELVANE_FUZZ_BUILD:-build-fuzz}" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DVELVANE_FUZZ=ON -DVELVANE_WERROR=ON >/dev/null
}
