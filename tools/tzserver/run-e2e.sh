#!/bin/sh
# End-to-end run: the reference server on an ephemeral loopback port, then the script
# scenarios that talk to it.  usage: run-e2e.sh <tzserver> <lua_scenarios> <source dir> <work dir>
set -u
server="$1"; runner="$2"; source="$3"; work="$4"
mkdir -p "$work"
portfile="$work/port"
rm -f "$portfile"
printf 'secret\n' > "$work/password"
"$server" --map "$source/tests/lua/data/data/remote.txt" --port 0 --port-file "$portfile" \
    --password-file "$work/password" --bot-ms 0 --max-seconds 100 > "$work/server.log" 2>&1 &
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
status=0
for scenario in dispatcher_test demo_match_test; do
    TZ_SERVER_PORT=$(cat "$portfile") SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$runner" "$source/tests/lua/$scenario.lua" || status=1
done
# The server stops cleanly on SIGTERM; any other end (a sanitizer report) fails the run.
kill "$pid" 2>/dev/null
wait "$pid" || { echo "run-e2e: the server ended with status $?"; status=1; }
echo "run-e2e: server log"
cat "$work/server.log"
exit $status
