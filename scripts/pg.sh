#!/usr/bin/env bash
# Private PostgreSQL 15 cluster: the project's embedded database.
#
#   pg.sh start      create (first time) and start the cluster
#   pg.sh stop       stop it cleanly
#   pg.sh status     exit 0 when it answers
#   pg.sh template   (re)build the template database from erpdb/ when its sources changed
#   pg.sh ensure     start + template
#   pg.sh createdb NAME   fresh database NAME from the template (demo data included)
#   pg.sh dropdb NAME
#   pg.sh env        print the connection settings and the cluster's place as shell assignments
#   pg.sh psql [ARGS]     psql on the template's server as the application login
#   pg.sh superpsql [ARGS]  psql as the cluster's superuser (unix socket)
#
# Settings (environment): VORTA_PGDIR (cluster home, default: see below),
# VORTA_PGPORT (loopback port of a new cluster; default 55432, or another
# free port when that one is taken).
#
# What programs read stays in <repo>/build/pg: credentials.ini (the
# application login, mode 600) and pgpass (the same password for psql, mode
# 600). The cluster itself (data, socket, server.log) lives there too when the
# server's user can reach that folder: the server runs as `postgres` when this
# script runs as root, and a clone under a private home (/root is mode 700)
# is out of its reach. Then the cluster lives in /var/tmp/vorta-pg-<hash of
# the checkout's path>. A cluster that exists keeps its place and its port.
# Secrets never go on a command line: psql gets the password in its script
# on standard input or from the pgpass file.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=/usr/lib/postgresql/15/bin
LOGIN=vorta_app
TEMPLATE=vorta_template
STATE=${VORTA_PGDIR:-$ROOT/build/pg}
CRED=$STATE/credentials.ini
PGPASS=$STATE/pgpass

die() { printf 'pg.sh: %s\n' "$*" >&2; exit 1; }

[ -x "$BIN/pg_ctl" ] || die "PostgreSQL 15 is not installed ($BIN/pg_ctl): run 'bash scripts/setup.sh' first"

SERVER_USER=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  SERVER_USER=postgres
  getent passwd postgres >/dev/null || die "the 'postgres' user is missing: run 'bash scripts/setup.sh' first"
fi

# Runs a command as the server's user, from a folder that user can enter.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

# A unix socket's path must fit in 107 bytes.
socket_fits() { [ $(( ${#1} + 15 )) -le 107 ]; }   # + "/.s.PGSQL.NNNNN"

outside_home() { printf '/var/tmp/vorta-pg-%s' "$(printf '%s' "$ROOT" | sha1sum | cut -c1-12)"; }

# The cluster's home: explicit, where a cluster already is, the checkout's
# build/pg when the server's user can reach it, else the outside folder.
choose_home() {
  if [ -n "${VORTA_PGDIR:-}" ]; then printf '%s' "$VORTA_PGDIR"; return; fi
  local inside=$ROOT/build/pg outside
  outside=$(outside_home)
  if [ -d "$inside/data" ]; then printf '%s' "$inside"; return; fi
  if [ -d "$outside/data" ]; then printf '%s' "$outside"; return; fi
  mkdir -p "$ROOT/build"
  if as_pg test -x "$ROOT/build" && socket_fits "$inside/socket"; then
    printf '%s' "$inside"
  else
    printf '%s' "$outside"
  fi
}

PGHOME=$(choose_home)
DATA=$PGHOME/data
SOCK=$PGHOME/socket
LOG=$PGHOME/server.log

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

cluster_port() {
  [ -f "$DATA/postgresql.conf" ] || return 0
  sed -n 's/^port = \([0-9][0-9]*\).*/\1/p' "$DATA/postgresql.conf" | tail -n 1
}

# A new cluster takes VORTA_PGPORT, else 55432 when free, else a free port
# derived from the checkout's path (the same one each time it is free).
new_port() {
  if [ -n "${VORTA_PGPORT:-}" ]; then printf '%s' "$VORTA_PGPORT"; return; fi
  port_busy 55432 || { printf '55432'; return; }
  local base p i
  base=$(( 55433 + 0x$(printf '%s' "$ROOT" | sha1sum | cut -c1-4) % 400 ))
  for i in $(seq 0 99); do
    p=$(( base + i ))
    port_busy "$p" || { printf '%s' "$p"; return; }
  done
  die "no free port in $base..$((base + 99)); set VORTA_PGPORT"
}

PORT=$(cluster_port)
PORT=${PORT:-${VORTA_PGPORT:-55432}}

superpsql() { PGOPTIONS="-c client_min_messages=warning" "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U postgres "$@"; }

password() { sed -n 's/^password=//p' "$CRED"; }

# The home outside the checkout has a predictable name in a shared folder:
# use it only when it is a real folder of the server's user.
make_home() {
  if [ "$PGHOME" = "$(outside_home)" ]; then
    if [ ! -e "$PGHOME" ]; then
      mkdir -m 700 "$PGHOME"
      [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PGHOME"
      printf '%s\n' "$ROOT" > "$PGHOME/checkout"   # whose cluster this is, for people
    fi
    [ -d "$PGHOME" ] && [ ! -L "$PGHOME" ] && [ "$(stat -c %U "$PGHOME")" = "$SERVER_USER" ] \
      || die "$PGHOME is not a folder of user $SERVER_USER; remove it or set VORTA_PGDIR"
  else
    mkdir -p "$PGHOME"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PGHOME"
  fi
  as_pg test -w "$PGHOME" || die "user $SERVER_USER cannot write $PGHOME; set VORTA_PGDIR to a folder it can reach"
  socket_fits "$SOCK" || die "the socket path $SOCK is too long for a unix socket; set VORTA_PGDIR to a shorter folder"
}

init_cluster() {
  make_home
  PORT=$(new_port)
  as_pg mkdir -p -m 700 "$SOCK"
  as_pg "$BIN/initdb" -D "$DATA" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 >/dev/null
  # Local trust is safe only while the socket is the server user's alone.
  cat <<CONF | as_pg tee -a "$DATA/postgresql.conf" >/dev/null
listen_addresses = '127.0.0.1'
port = $PORT
unix_socket_directories = '$SOCK'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 256MB
work_mem = 64MB
maintenance_work_mem = 256MB
max_connections = 60
jit = off
logging_collector = off
CONF
}

# credentials.ini (for programs) and pgpass (for psql), both mode 600. The
# password is made once; the port follows the cluster's.
make_credentials() {
  local pw
  umask 077
  if [ ! -f "$CRED" ]; then
    pw=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
    printf '[database]\nhost=127.0.0.1\nport=%s\nuser=%s\npassword=%s\nrole_password=%s\n' \
      "$PORT" "$LOGIN" "$pw" "$pw" > "$CRED.tmp"
    mv "$CRED.tmp" "$CRED"
  elif ! grep -qx "port=$PORT" "$CRED"; then
    sed "s/^port=.*/port=$PORT/" "$CRED" > "$CRED.tmp"
    mv "$CRED.tmp" "$CRED"
  fi
  pw=$(password | sed 's/\\/\\\\/g; s/:/\\:/g')
  if [ ! -f "$PGPASS" ] || [ "$(cat "$PGPASS")" != "*:*:*:$LOGIN:$pw" ]; then
    printf '*:*:*:%s:%s\n' "$LOGIN" "$pw" > "$PGPASS.tmp"
    mv "$PGPASS.tmp" "$PGPASS"
  fi
}

is_up() { [ -d "$DATA" ] && as_pg "$BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; }

start() {
  # Parallel test processes all call this; creating the cluster or altering the
  # same role rows at once fails with "tuple concurrently updated".
  mkdir -p "$STATE"
  exec 8>>"$STATE/cluster.lock"
  flock 8
  [ -d "$DATA" ] || init_cluster
  if ! is_up; then
    as_pg mkdir -p -m 700 "$SOCK"
    as_pg chmod 700 "$SOCK"   # clusters made before the socket was private
    if ! as_pg "$BIN/pg_ctl" -D "$DATA" -l "$LOG" -w -t 30 start >/dev/null; then
      tail -n 5 "$LOG" >&2 || true
      port_busy "$PORT" && die "port $PORT is taken by another program; stop it, or remove $PGHOME and start again with VORTA_PGPORT set to a free port"
      die "the cluster in $PGHOME did not start (log: $LOG)"
    fi
  fi
  make_credentials
  # The login and the role exist in the cluster, not in a database. The
  # password travels inside the script on standard input.
  local pw
  pw=$(password | sed "s/\\\\/\\\\\\\\/g; s/'/''/g")
  {
    printf "\\\\set pw '%s'\n" "$pw"
    cat <<'SQL'
SELECT format('CREATE ROLE vorta_app LOGIN PASSWORD %L', :'pw')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vorta_app') \gexec
SELECT format('ALTER ROLE vorta_app PASSWORD %L', :'pw') \gexec
SELECT 'CREATE ROLE vorta_user NOLOGIN'
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vorta_user') \gexec
GRANT vorta_user TO vorta_app;
-- Report statements are short-lived; JIT compilation only adds a second.
ALTER SYSTEM SET jit = off;
SELECT pg_reload_conf();
ALTER ROLE vorta_app CREATEDB;
SQL
  } | superpsql -d postgres >/dev/null
  flock -u 8
}

stop() {
  if is_up; then as_pg "$BIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null; fi
}

sources_hash() {
  find "$ROOT/erpdb" -type f \( -name '*.sql' -o -name '*.sh' -o -name '*.py' \) -print0 | sort -z \
    | xargs -0 cat | sha1sum | cut -d' ' -f1
}

template() {
  local want have
  want=$(sources_hash)
  have=$(superpsql -d postgres -tA -c \
    "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '$TEMPLATE'" || true)
  [ "$want" = "$have" ] && return 0
  # Serialise concurrent builders (parallel test processes).
  exec 9>"$STATE/template.lock"
  flock 9
  have=$(superpsql -d postgres -tA -c \
    "SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '$TEMPLATE'" || true)
  if [ "$want" != "$have" ]; then
    # Built aside and renamed into place, so that databases copied from the
    # template meanwhile (other test runs) see the old one or the new one.
    local next=${TEMPLATE}_next
    superpsql -d postgres -c "DROP DATABASE IF EXISTS $next" -c "CREATE DATABASE $next OWNER $LOGIN"
    bash "$ROOT/erpdb/load.sh" "$SOCK" "$PORT" "$next"
    superpsql -d postgres -c "UPDATE pg_database SET datistemplate = false WHERE datname = '$TEMPLATE'" \
              -c "DROP DATABASE IF EXISTS $TEMPLATE" \
              -c "ALTER DATABASE $next RENAME TO $TEMPLATE" \
              -c "UPDATE pg_database SET datistemplate = true WHERE datname = '$TEMPLATE'" \
              -c "COMMENT ON DATABASE $TEMPLATE IS '$want'"
  fi
  flock -u 9
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) is_up ;;
  template) template ;;
  ensure) start; template ;;
  createdb)
    name=${2:?database name}
    superpsql -d postgres -c "DROP DATABASE IF EXISTS \"$name\"" \
              -c "CREATE DATABASE \"$name\" TEMPLATE $TEMPLATE OWNER $LOGIN" ;;
  dropdb)
    name=${2:?database name}
    superpsql -d postgres -c "DROP DATABASE IF EXISTS \"$name\" WITH (FORCE)" ;;
  env)
    printf 'VORTA_PGHOST=127.0.0.1\nVORTA_PGPORT=%s\nVORTA_PGUSER=%s\nVORTA_PGCREDENTIALS=%s\nVORTA_PGSOCKET=%s\nVORTA_PGDATA=%s\n' \
      "$PORT" "$LOGIN" "$CRED" "$SOCK" "$DATA" ;;
  psql)
    shift
    PGPASSFILE=$PGPASS "$BIN/psql" -X -h 127.0.0.1 -p "$PORT" -U "$LOGIN" "$@" ;;
  superpsql)
    shift; superpsql "$@" ;;
  *) sed -n '2,27p' "$0"; exit 2 ;;
esac
