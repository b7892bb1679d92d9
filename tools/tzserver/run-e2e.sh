#!/bin/sh
# End-to-end run: the reference server on an ephemeral loopback port, then the dispatcher
# scenario against it.  usage: run-e2e.sh <tzserver> <lua_scenarios> <source dir> <work dir>
set -u
server="$1"; runner="$2"; source="$3"; work="$4"
mkdir -p "$work"
portfile="$work/port"
rm -f "$portfile"
"$server" --map "$source/tests/lua/data/data/remote.txt" --port 0 --port-file "$portfile" \
    --max-seconds 100 &
pid=$!
tries=0
while [ ! -s "$portfile" ] && [ $tries -lt 100 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
if [ ! -s "$portfile" ]; then
    echo "run-e2e: the server did not start"
    kill "$pid" 2>/dev/null
    exit 1
fi
TZ_SERVER_PORT=$(cat "$portfile") SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$runner" "$source/tests/lua/dispatcher_test.lua"
status=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
