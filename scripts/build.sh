#!/usr/bin/env bash
# Installs what is missing, then configures and builds (preset "default"):
# every target, or only the targets named (bash scripts/build.sh vorta_host).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/setup.sh
cmake --preset default >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset default --target "$@"
else
  cmake --build --preset default
fi
