#!/usr/bin/env bash
# Plays the sample game against the reference server on loopback.
#   play-demo.sh <tzgame> <tzserver> <work dir> [window|headless] [tzgame arguments...]
# Window: a person plays the bot with the mouse. Headless: bots play one seeded match on
# every seat (TZ_DEMO_SEED, default 7; TZ_DEMO_SEATS 2, the default, or 4), screenshots go
# to <work dir>/shots and the summary line is printed last. An HTTP server offers the
# update package the lobby downloads and unpacks into <work dir>/xdg/tzgame/demo/update.
# Nothing is written outside <work dir>. Both servers are stopped on every way out.
set -euo pipefail
tzgame="$1"; tzserver="$2"; mode="${4:-headless}"
mkdir -p "$3/shots"
# Absolute: the XDG rules ignore a relative XDG_DATA_HOME.
work="$(cd "$3" && pwd)"
shift 4 || shift $#
root="$(cd "$(dirname "$0")/.." && pwd)"
rm -f "$work"/shots/*.png "$work/port"

pids=()
stop() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done; }
trap stop EXIT
trap 'exit 130' INT TERM

printf '%s\n' "${TZ_DEMO_PASSWORD:-secret}" > "$work/password"
"$tzserver" --map "$root/examples/demo/data/remote.txt" --port 0 --port-file "$work/port" \
    --password-file "$work/password" --max-seconds 0 --bot-ms "${TZ_DEMO_BOT_MS:-800}" \
    --move-limit "${TZ_DEMO_MOVE_LIMIT:-100}" > "$work/server.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "play-demo: the server did not start" >&2; exit 1; }

# The update package, served over HTTP; it unpacks into the update folder below $work.
mkdir -p "$work/http"
rm -rf "$work/xdg"
python3 - "$work/http/update.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as package:
    package.writestr("news.txt", "Season 2: bonus boxes pay double at weekends.\n")
PY
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/http" > "$work/http.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "port" "$work/http.log" 2>/dev/null && break; sleep 0.05; done
http_port="$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/http.log" | head -1)"
[ -n "$http_port" ] || { echo "play-demo: the HTTP server did not start" >&2; exit 1; }

export TZ_DEMO_PORT="$(cat "$work/port")" TZ_DEMO_PASSWORD="${TZ_DEMO_PASSWORD:-secret}"
export TZ_DEMO_UPDATE_URL="http://127.0.0.1:$http_port/update.zip" XDG_DATA_HOME="$work/xdg"
# The package's digest, as the game's server would send it with the address.
export TZ_DEMO_UPDATE_SHA256="$(sha256sum "$work/http/update.zip" | cut -d' ' -f1)"
args=(--data "$root/examples/demo")
if [ "$mode" = headless ]; then
    export TZ_DEMO_AUTOPLAY=1 TZ_DEMO_SHOTS="$work/shots" TZ_DEMO_SEED="${TZ_DEMO_SEED:-7}"
    # Frames at 30 a second of wall time, so that the game waits for the server's replies
    # as long as a player would, with GL or with --render null. A safety net: a match that
    # never ends stops after five minutes.
    args+=(--headless --realtime --frames 9000)
fi
status=0
"$tzgame" "${args[@]}" "$@" > "$work/game.out" 2> "$work/game.log" || status=$?
grep -h "^demo: match over" "$work/game.out" || { echo "play-demo: no result (exit $status), see $work/game.log" >&2; [ $status -ne 0 ] || status=1; }
exit $status
