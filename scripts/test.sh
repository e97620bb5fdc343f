#!/usr/bin/env bash
# Sets up, builds and runs every test (the private PostgreSQL is started by
# the tests' fixture); then the same suite built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer (preset asan, build/asan);
# then each fuzz target over its committed seeds (build/fuzz).
#
# Arguments go to both CTest runs (for example -R tst_cli_). Environment:
# VORTA_TEST_ASAN=0 leaves out the sanitizer run, VORTA_TEST_FUZZ=0 the
# seed replay.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
python3 scripts/check-layers.py
bash scripts/build.sh
ctest --preset default "$@"
VORTA_PACKAGE_BUILD=0 bash scripts/package-check.sh

if [ "${VORTA_TEST_ASAN:-1}" != 0 ]; then
  bash scripts/test-asan.sh "$@"
fi

if [ "${VORTA_TEST_FUZZ:-1}" != 0 ]; then
  echo "== fuzz targets over their seeds"
  bash scripts/fuzz.sh --replay
fi
