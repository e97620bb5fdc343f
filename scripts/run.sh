#!/usr/bin/env bash
# Sets up, builds, starts the private PostgreSQL with the demo data and runs
# the reference host on it.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/build.sh
bash scripts/demo-db.sh
export VORTA_DB_SETTINGS="$ROOT/build/pg/credentials.ini"
export VORTA_DB_NAME=vorta_demo
exec "$ROOT/build/default/bin/vorta_host" "$@"
