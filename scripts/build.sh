#!/usr/bin/env bash
# Installs what is missing, then configures and builds (preset "default").
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
