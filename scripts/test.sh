#!/usr/bin/env bash
# Sets up, builds and runs every test (the private PostgreSQL is started by
# the tests' fixture).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/build.sh
ctest --preset default "$@"
