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
#   pg.sh standby    start a hot standby of the cluster (made anew from a base
#                    backup when it is not running; streams through a slot)
#   pg.sh standby-stop   stop the standby and remove it (its copy and its slot)
#   pg.sh standby-env    the standby's connection settings, as `env` prints them
#   pg.sh standby-wait [SECONDS]  wait (default 60 s) until the standby has
#                    replayed what the cluster had written when called
#
# Settings (environment): VORTA_PGDIR (cluster home, default: see below),
# VORTA_PGPORT (loopback port of a new cluster; default 55432, or another
# free port when that one is taken), VORTA_STANDBY_PORT (the standby's port;
# default 55932, or another free one).
#
# What programs read stays in <repo>/build/pg: credentials.ini (the
# application login, mode 600) and pgpass (the same password for psql, mode
# 600). The cluster itself (data, socket, server.log) lives there too when the
# server's user can reach that folder: the server runs as `postgres` when this
# script runs as root, and a clone under a private home (/root is mode 700)
# is out of its reach. Then the cluster lives in /var/tmp/vorta-pg-<hash of
# the checkout's path>. A cluster that exists keeps its place and its port.
# The standby lives in the folder standby/ of the cluster's home and shares
# its socket folder (another port, so another socket).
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
SB_HOME=$PGHOME/standby
SB_DATA=$SB_HOME/data
SB_LOG=$SB_HOME/server.log
SB_SLOT=vorta_standby

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The port a server's postgresql.conf gives (the last line wins); empty
# when there is none yet.
cluster_port() {
  local data=${1:-$DATA}
  [ -f "$data/postgresql.conf" ] || return 0
  sed -n 's/^port = \([0-9][0-9]*\).*/\1/p' "$data/postgresql.conf" | tail -n 1
}

# A new server takes its variable's port, else its first choice when free
# (55432; the standby's 500 above, past the cluster's range), else a free
# port derived from the checkout's path (the same one each time it is free).
new_port() {
  local variable=${1:-VORTA_PGPORT} offset=${2:-0} first base p i
  if [ -n "${!variable:-}" ]; then printf '%s' "${!variable}"; return; fi
  first=$(( 55432 + offset ))
  port_busy "$first" || { printf '%s' "$first"; return; }
  base=$(( first + 1 + 0x$(printf '%s' "$ROOT" | sha1sum | cut -c1-4) % 400 ))
  for i in $(seq 0 99); do
    p=$(( base + i ))
    port_busy "$p" || { printf '%s' "$p"; return; }
  done
  die "no free port in $base..$((base + 99)); set $variable"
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
wal_level = replica
max_wal_senders = 10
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

# --- the standby ---------------------------------------------------------------

sb_is_up() { [ -d "$SB_DATA" ] && as_pg "$BIN/pg_ctl" -D "$SB_DATA" status >/dev/null 2>&1; }

sbpsql() {
  PGOPTIONS="-c client_min_messages=warning" "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" \
    -p "$(cluster_port "$SB_DATA")" -U postgres -d postgres "$@"
}

# The standby streams from the cluster as its superuser over the socket
# (trust, like every local login: the socket is the server user's alone).
# Clusters made before the standby existed get the settings written down;
# PostgreSQL 15's defaults already allow it, so a restart is needed only
# where somebody turned replication off.
ensure_replication() {
  local conf=$DATA/postgresql.conf hba=$DATA/pg_hba.conf missing=
  grep -Eq '^[[:space:]]*wal_level[[:space:]]*=' "$conf" || missing+=$'wal_level = replica\n'
  grep -Eq '^[[:space:]]*max_wal_senders[[:space:]]*=' "$conf" || missing+=$'max_wal_senders = 10\n'
  [ -z "$missing" ] || printf '%s' "$missing" | as_pg tee -a "$conf" >/dev/null
  if ! as_pg grep -Eq '^[[:space:]]*local[[:space:]]+replication[[:space:]]+(all|postgres)[[:space:]]+trust' "$hba"; then
    printf 'local   replication     postgres                                trust\n' | as_pg tee -a "$hba" >/dev/null
    superpsql -d postgres -c "SELECT pg_reload_conf()" >/dev/null
  fi
  if [ "$(superpsql -d postgres -tA -c "SELECT current_setting('wal_level') <> 'minimal'
                                             AND current_setting('max_wal_senders')::int > 0")" != t ]; then
    superpsql -d postgres -c "ALTER SYSTEM SET wal_level = replica" -c "ALTER SYSTEM SET max_wal_senders = 10"
    printf 'pg.sh: restarting the cluster in %s to turn replication on\n' "$PGHOME" >&2
    as_pg "$BIN/pg_ctl" -D "$DATA" -l "$LOG" -m fast -w -t 60 restart >/dev/null \
      || die "the cluster in $PGHOME did not restart (log: $LOG)"
  fi
}

# A slot left by a standby that is gone would keep the cluster's WAL for
# ever. Its walsender ends a moment after the standby stops.
drop_slot() {
  local i state
  for i in $(seq 100); do
    state=$(superpsql -d postgres -tA -c "SELECT active FROM pg_replication_slots WHERE slot_name = '$SB_SLOT'")
    case $state in
      '') return 0 ;;
      f) superpsql -d postgres -c "SELECT pg_drop_replication_slot('$SB_SLOT')" >/dev/null && return 0 ;;
    esac
    sleep 0.1
  done
  die "replication slot $SB_SLOT is still in use by another server; stop it first"
}

# A standby that is not running is made anew: a copy that stopped without
# its slot may lack WAL the cluster has since recycled.
standby() {
  start
  exec 7>>"$STATE/standby.lock"
  flock 7
  if ! sb_is_up; then
    ensure_replication
    as_pg rm -rf "$SB_HOME"
    drop_slot
    as_pg mkdir -m 700 "$SB_HOME"
    local port
    port=$(new_port VORTA_STANDBY_PORT 500)
    as_pg "$BIN/pg_basebackup" -D "$SB_DATA" -h "$SOCK" -p "$PORT" -U postgres -w \
          --write-recovery-conf --create-slot --slot="$SB_SLOT" --wal-method=stream \
          --checkpoint=fast --no-sync \
      || die "the base backup of the cluster in $PGHOME failed"
    # Feedback keeps the cluster's vacuum from removing rows a listing on
    # the standby still reads, which would cancel the listing.
    cat <<CONF | as_pg tee -a "$SB_DATA/postgresql.conf" >/dev/null
port = $port
hot_standby = on
hot_standby_feedback = on
CONF
    if ! as_pg "$BIN/pg_ctl" -D "$SB_DATA" -l "$SB_LOG" -w -t 60 start >/dev/null; then
      tail -n 5 "$SB_LOG" >&2 || true
      die "the standby in $SB_HOME did not start (log: $SB_LOG)"
    fi
  fi
  flock -u 7
}

standby_stop() {
  mkdir -p "$STATE"
  exec 7>>"$STATE/standby.lock"
  flock 7
  if sb_is_up; then as_pg "$BIN/pg_ctl" -D "$SB_DATA" -m fast -w stop >/dev/null; fi
  if is_up; then
    drop_slot
  elif [ -d "$SB_HOME" ]; then
    printf 'pg.sh: the cluster is not running: its slot %s stays until the next standby\n' "$SB_SLOT" >&2
  fi
  as_pg rm -rf "$SB_HOME"
  flock -u 7
}

standby_wait() {
  local limit=${1:-60} target replayed end
  [[ $limit =~ ^[0-9]+$ ]] || die "standby-wait: '$limit' is not a number of seconds"
  sb_is_up || die "the standby is not running: run 'pg.sh standby' first"
  target=$(superpsql -d postgres -tA -c "SELECT pg_current_wal_lsn()")
  end=$(( SECONDS + limit ))
  while :; do
    [ "$(sbpsql -tA -c "SELECT coalesce(pg_last_wal_replay_lsn() >= '$target', false)")" = t ] && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
  done
  replayed=$(sbpsql -tA -c "SELECT pg_last_wal_replay_lsn()" || true)
  die "the standby has not replayed the cluster's WAL up to $target within $limit s (replayed: ${replayed:-none}; log: $SB_LOG)"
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
  standby) standby ;;
  standby-stop) standby_stop ;;
  standby-wait) standby_wait "${2:-}" ;;
  standby-env)
    [ -f "$SB_DATA/postgresql.conf" ] || die "there is no standby: run 'pg.sh standby' first"
    printf 'VORTA_PGHOST=127.0.0.1\nVORTA_PGPORT=%s\nVORTA_PGUSER=%s\nVORTA_PGCREDENTIALS=%s\nVORTA_PGSOCKET=%s\nVORTA_PGDATA=%s\n' \
      "$(cluster_port "$SB_DATA")" "$LOGIN" "$CRED" "$SOCK" "$SB_DATA" ;;
  *) sed -n '2,36p' "$0"; exit 2 ;;
esac
