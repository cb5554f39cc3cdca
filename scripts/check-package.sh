#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it as a
# user would meet it: lintian finds no error, the desktop entry and the
# AppStream metadata validate, and the programs unpacked into a temporary
# root run from there, with nothing of the build folder.
#   scripts/check-package.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

fail() {
  echo "check-package: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
deb=$build/velvane_${version}_amd64.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not build the package"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

# Packed files: the product, and never the stand-in or a test tool.
contents=$(dpkg-deb -c "$deb")
for path in usr/bin/velvane usr/bin/velvane-export usr/bin/velvane-profile \
  usr/share/velvane/Help_S.txt usr/share/velvane/Readme_S.txt usr/share/velvane/History_S.txt \
  usr/share/applications/org.velvane.Velvane.desktop usr/share/metainfo/org.velvane.Velvane.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/org.velvane.Velvane.svg \
  usr/share/icons/hicolor/48x48/apps/org.velvane.Velvane.png \
  usr/share/icons/hicolor/256x256/apps/org.velvane.Velvane.png \
  usr/share/man/man1/velvane-export.1.gz usr/share/man/man1/velvane-profile.1.gz; do
  [ -f "$root/$path" ] || fail "the package lacks /$path"
done
if grep -E -q 'standin|test_|bench|cp932' <<<"$contents"; then
  fail "the package holds a file that is not the product: $(grep -E 'standin|test_|bench|cp932' <<<"$contents" | head -n 1)"
fi
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'tdsodbc' <<<"$depends" || fail "Depends lacks tdsodbc: $depends"
grep -q 'libc6' <<<"$depends" || fail "Depends was not made from the shared libraries: $depends"

# lintian refuses to run as root unless told.
lintian_args=(--fail-on error)
[ "$(id -u)" -ne 0 ] || lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" || fail "lintian reports an error"
desktop-file-validate "$root/usr/share/applications/org.velvane.Velvane.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.velvane.Velvane.metainfo.xml" >/dev/null ||
  fail "the AppStream metadata is not valid: $(appstreamcli validate --no-net "$root/usr/share/metainfo/"*.xml)"

# The binaries find their libraries by the system's rules alone.
for program in "$root"/usr/bin/*; do
  if readelf -d "$program" | grep -E -q 'RPATH|RUNPATH'; then
    fail "$(basename "$program") carries a library path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
  fi
done
export -n LD_LIBRARY_PATH
unset LD_LIBRARY_PATH
"$root/usr/bin/velvane-export" --help >/dev/null || fail "velvane-export --help failed from the unpacked package"
shown=$("$root/usr/bin/velvane" --version) || fail "velvane --version failed from the unpacked package"
[ "$shown" = "velvane $version" ] || fail "velvane --version says [$shown], not [velvane $version]"
echo "check-package: $(basename "$deb") passes"
