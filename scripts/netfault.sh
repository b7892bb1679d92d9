#!/usr/bin/env bash
# The fault harness: the sample game (headless autoplay: it logs in and watches two bots play
# one match) against the reference server, each in a network namespace of its own, under
# the faults of a phone's network. Needs root, iproute2, nftables, vde-switch and
# vde-wirefilter (scripts/install-deps.sh); without them, or where namespaces cannot be
# made, it says so and exits 77 (CTest: skipped).
#
#   scripts/netfault.sh <tzgame> <tzserver> <work dir> [scenario...]
#
# Scenarios (all by default):
#   partition  both directions dropped by nftables in the middle of a match, healed once the
#              game heard gDisConnect; the game must hear it within 15 s, reconnect, log in
#              again and complete a match
#   delay      300 ms +- 50 ms each way through vde-wirefilter: a whole match completes
#   restart    the server killed and started again every 5 s for NETFAULT_RESTART_SECONDS
#              (60); afterwards the game reconnects and completes a match
#   download   the update download cut by a partition: it fails, and the update folder holds
#              neither the package nor anything unpacked from it
#
# Every scenario is bounded in time. One line of figures per scenario goes to standard
# output ("netfault: <scenario>: ..."); the logs stay in <work dir>/<scenario>/.
set -uo pipefail
tzgame="$(realpath "$1")"; tzserver="$(realpath "$2")"
mkdir -p "$3"; work="$(cd "$3" && pwd)"
shift 3
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(partition delay restart download)
root="$(cd "$(dirname "$0")/.." && pwd)"

skip() { echo "netfault: skipped: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "needs root to make network namespaces"
for tool in ip nft vde_switch wirefilter python3; do
    command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/install-deps.sh)"
done
ns="nf$$"
ip netns add "${ns}c" 2> /dev/null || skip "cannot make a network namespace here"
ip netns del "${ns}c"

client="${ns}c" server="${ns}s"
server_ip=10.77.0.1 client_ip=10.77.0.2 port=7000
pids=()
failures=0

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
    pids=()
    for file in "$work"/*.pid; do [ -f "$file" ] && kill "$(cat "$file")" 2> /dev/null; done
    rm -rf "$work"/*.pid "$work"/sw-c "$work"/sw-s
    ip netns del "$client" 2> /dev/null
    ip netns del "$server" 2> /dev/null
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }
since() { python3 -c "print(f'{$(now) - $1:.1f}')"; }

# Addresses on the two ends of the link (${ns}a in the client, ${ns}b in the server), up.
address_links() {
    ip -n "$client" addr add "$client_ip/24" dev "${ns}a"
    ip -n "$server" addr add "$server_ip/24" dev "${ns}b"
    for n in "$client" "$server"; do ip -n "$n" link set lo up; done
    ip -n "$client" link set "${ns}a" up
    ip -n "$server" link set "${ns}b" up
}

# The two namespaces joined by a veth pair.
link_veth() {
    ip netns add "$client" && ip netns add "$server"
    ip link add "${ns}a" netns "$client" type veth peer name "${ns}b" netns "$server"
    address_links
}

# The two namespaces joined by taps on two VDE switches with wirefilter between them
# (this kernel has no netem). Arguments go to wirefilter.
link_wirefilter() {
    ip netns add "$client" && ip netns add "$server"
    ip netns exec "$client" vde_switch -s "$work/sw-c" -t "${ns}a" -d -p "$work/sw-c.pid"
    ip netns exec "$server" vde_switch -s "$work/sw-s" -t "${ns}b" -d -p "$work/sw-s.pid"
    for _ in $(seq 50); do [ -e "$work/sw-s/ctl" ] && [ -e "$work/sw-c/ctl" ] && break; sleep 0.1; done
    wirefilter -v "$work/sw-c:$work/sw-s" "$@" --daemon --pidfile "$work/wirefilter.pid"
    address_links
}

# A partition: the client's side drops every packet of the link, both ways.
partition() {
    ip netns exec "$client" nft -f - << EOF
table inet netfault {
    chain in { type filter hook input priority 0; iifname "${ns}a" drop; }
    chain out { type filter hook output priority 0; oifname "${ns}a" drop; }
}
EOF
}
heal() { ip netns exec "$client" nft delete table inet netfault; }

start_server() {
    printf 'secret\n' > "$dir/password"
    touch "$dir/server.log"
    local started
    started=$(grep -c "listening" "$dir/server.log")
    ip netns exec "$server" "$tzserver" --map "$root/examples/demo/data/remote.txt" \
        --host "$server_ip" --port "$port" --password-file "$dir/password" --max-seconds 300 \
        --bot-ms 150 --move-limit "${NETFAULT_MOVES:-12}" --seed 7 >> "$dir/server.log" 2>&1 &
    server_pid=$!
    pids+=("$server_pid")
    for _ in $(seq 100); do
        [ "$(grep -c "listening" "$dir/server.log")" -gt "$started" ] && return 0
        sleep 0.05
    done
    echo "netfault: $scenario: the server did not start" >&2
    return 1
}

# The game, headless at 30 frames a second of wall time for at most `frames` frames.
start_game() {
    local frames=$1
    shift
    ip netns exec "$client" env TZ_DEMO_HOST="$server_ip" TZ_DEMO_PORT="$port" \
        TZ_DEMO_AUTOPLAY=1 TZ_DEMO_PASSWORD=secret TZ_DEMO_SEED=7 XDG_DATA_HOME="$dir/xdg" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" \
        "$tzgame" --data "$root/examples/demo" --headless --realtime --frames "$frames" \
        --render null --audio null > "$dir/game.out" 2> "$dir/game.log" &
    game_pid=$!
    pids+=("$game_pid")
}

# Waits up to `seconds` for a line of the game's log matching the pattern; false on time out.
wait_for() {
    local pattern=$1 seconds=$2 start
    start=$(now)
    while ! grep -q -- "$pattern" "$dir/game.log" 2> /dev/null; do
        python3 -c "import sys; sys.exit($(now) - $start < $seconds)" && return 1
        sleep 0.1
    done
}
count() { grep -c -- "$1" "$dir/game.log" 2> /dev/null || true; }

fail() {
    echo "netfault: $scenario: FAILED: $* (logs in $dir)"
    failures=$((failures + 1))
}

scenario_partition() {
    link_veth && start_server && start_game 3600 || return 1
    wait_for "demo: move 3 " 30 || { fail "no match started"; return; }
    partition
    local cut=$(now)
    wait_for "demo: connection lost" 30 || { fail "no gDisConnect within 30 s of the partition"; return; }
    local heard=$(since "$cut")
    sleep 2
    heal
    local healed=$(now)
    wait_for "demo: reconnected" 60 || { fail "no reconnection within 60 s of the heal"; return; }
    local back=$(since "$healed")
    wait_for "demo: match over" 90 || { fail "no match completed after the heal"; return; }
    local working=$(since "$healed")
    echo "netfault: partition: gDisConnect $heard s after the cut ($(grep -o 'lost ([a-z-]*)' "$dir/game.log" | head -1)); logged in again $back s and a match completed $working s after the heal; matches completed $(count 'demo: match over')"
    python3 -c "import sys; sys.exit(not $heard < 15)" || fail "the drop took $heard s to notice (15 s allowed)"
}

scenario_delay() {
    link_wirefilter -d 300+50 && start_server && start_game 5400 || return 1
    local start=$(now)
    wait_for "demo: match over" 150 || { fail "no match completed under 300 +- 50 ms of delay"; return; }
    echo "netfault: delay: a match of $(count 'demo: move ') moves completed in $(since "$start") s under 300 +- 50 ms each way; drops $(count 'demo: connection lost'), server errors $(count 'demo: server error')"
    [ "$(count 'demo: connection lost')" = 0 ] || fail "the connection dropped under delay alone"
}

scenario_restart() {
    link_veth && start_server && start_game 6000 || return 1
    wait_for "demo: logged in" 30 || { fail "no login"; return; }
    local until=$(($(date +%s) + ${NETFAULT_RESTART_SECONDS:-60})) restarts=0
    while [ "$(date +%s)" -lt "$until" ]; do
        sleep 5
        kill "$server_pid"
        wait "$server_pid" 2> /dev/null
        start_server || return 1
        restarts=$((restarts + 1))
    done
    local settled=$(now)
    wait_for "demo: match over" 120 || { fail "no match completed after the restarts"; return; }
    echo "netfault: restart: $restarts restarts in ${NETFAULT_RESTART_SECONDS:-60} s: $(count 'demo: connection lost') drops heard, $(count 'demo: reconnected') reconnections; a match completed $(since "$settled") s after the last restart"
    [ "$(count 'demo: connection lost')" -ge 1 ] || fail "no restart was heard as a drop"
}

scenario_download() {
    # 200 KB/s: the 2 MB package is still coming when the partition cuts it.
    link_wirefilter -b 200000 && start_server || return 1
    mkdir -p "$dir/http"
    python3 - "$dir/http/update.zip" << 'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as package:
    package.writestr("news.txt", "cut off\n")
    package.writestr("filler.bin", os.urandom(2 << 20))
PY
    ip netns exec "$server" python3 -u -m http.server 8000 --bind "$server_ip" \
        --directory "$dir/http" > "$dir/http.log" 2>&1 &
    pids+=($!)
    sleep 0.5
    start_game 3600 TZ_DEMO_UPDATE_URL="http://$server_ip:8000/update.zip"
    wait_for "demo: logged in" 30 || { fail "no login"; return; }
    sleep 3
    partition
    local cut=$(now)
    # The transfer stalls: the HTTP client gives up after 30 s without a byte.
    wait_for "TzHttpClient: download of .* failed" 60 || { fail "the cut download never ended"; return; }
    local ended=$(since "$cut")
    local folder="$dir/xdg/tzgame/demo/update" left=""
    for file in update.zip news.txt filler.bin; do [ -e "$folder/$file" ] && left+=" $file"; done
    echo "netfault: download: cut 3 s in, reported failed $ended s later; in the update folder:${left:- neither the package nor its files}"
    [ -z "$left" ] || fail "the update folder holds$left"
    heal
}

for scenario in "${scenarios[@]}"; do
    dir="$work/$scenario"
    rm -rf "$dir"
    mkdir -p "$dir"
    if declare -F "scenario_$scenario" > /dev/null; then
        "scenario_$scenario" || fail "could not set up"
    else
        fail "no such scenario"
    fi
    cleanup
done
[ "$failures" = 0 ]
