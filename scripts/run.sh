#!/usr/bin/env bash
# Sets up, builds, starts the private PostgreSQL with the demo data and runs
# the reference host on it. Without a display (a fresh server) it writes the
# demo listings with the command-line runner instead.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
# What the run needs: the plug-in, the host that loads it and the runner
# (the test command builds the rest).
bash scripts/build.sh vortaadiant vorta_host vorta_report_cli
bash scripts/demo-db.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): writing the demo listings with vorta_report_cli instead of opening the window."
  bash scripts/demo-listings.sh
  echo "To see the window: xvfb-run -a bash scripts/run.sh, or run it from a desktop session."
  exit 0
fi
export VORTA_DB_SETTINGS="$ROOT/build/pg/credentials.ini"
export VORTA_DB_NAME=vorta_demo
exec "$ROOT/build/default/bin/vorta_host" "$@"
