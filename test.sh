#!/usr/bin/env bash
# Installs what is missing, checks formatting, the layers and the quoting of
# names, builds with warnings as errors, builds and checks the Debian
# package, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
velvane_install_deps
scripts/check-format.sh
scripts/check-layers.sh
scripts/check-quoting.sh
VELVANE_WERROR=ON velvane_build
scripts/check-package.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
