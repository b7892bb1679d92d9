#!/usr/bin/python3
"""The sample game against a server that cannot be trusted: a small scripted server answers
the login, the room and the match start, then sends moves off the board, pieces out of
range, messages for another room and members of the wrong type, before one good move and
the result. The sample, headless under --strict, must ignore every bad message with a log
line, play the good move and show the result.

usage: hostile_server_test.py <tzgame> <source dir> <work dir>"""
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import threading

TZGAME, SOURCE, WORK = sys.argv[1:4]
ROOM = 9

# Message ids of examples/demo/data/remote.txt.
LOGIN, LIST, CREATE, MOVE, READY = 1002, 1103, 1104, 1001, 1003


def envelope(sr_id, **members):
    body = {"srId": sr_id, "statusCode": 0}
    body.update(members)
    return body


def result(obj, move=1, room=ROOM, **members):
    body = envelope("PKService.result", obj=obj, room=room, move=move, seat=1, action="open",
                    seconds=20, timeout=False, over=False,
                    seats=[{"seat": 1, "gold": 0, "pieces": 16}, {"seat": 2, "gold": 0, "pieces": 16}])
    body.update(members)
    return body


BOARD = [{"pos": pos, "data": -1} for pos in range(1, 33)]
BOARD[4]["data"] = 99     # a piece no seat owns
BOARD[5]["data"] = "x"    # not a number at all

# What the server sends on the first "auto": every message but the last two must be ignored.
HOSTILE = [
    result("a|40:3|box:0,0|turn:2"),                  # opens a cell off the board
    result("b|0:99:3|box:0,0|turn:1"),                # moves from and to nowhere
    result("c|1|9:77,77:11-60|box:0,0|turn:2"),       # fires at cell 77
    result("a|5:99|box:0,0|turn:2"),                  # a piece out of range
    result("b|1:2:-4|box:0,0|turn:2"),                # a negative piece
    result("a|5:3|box:50,2|turn:2"),                  # a box off the board
    result("a|5:3|box:0,0|turn:9"),                   # a seat that is not at the table
    result("a|5:3|box:0,0|turn:2", steps={"pos": 99, "left": 2}),
    result("a|5:3|box:0,0|turn:2", room=8),           # another room's move
    result("a|5:3|box:0,0|turn:2", room=str(ROOM)),   # the room as text
    result(12345),                                    # a game string that is a number
    result({"a": 1}),                                 # ... or an object
    result("z|1:2|box:0,0|turn:2"),                   # an unknown kind of move
    # Good moves: the second one's other members have the wrong types, which read as none.
    result("a|1:3|box:0,0|turn:2"),
    result("a|2:10|box:0,0|turn:1", seats="many", move="first", seconds=[1]),
]
GOOD = 2
END = result("result:1@2,hostExp:30,hostGold:50,oppExp:10,oppGold:0", move=1, action="end",
             over=True, winner=1, reason="gaveUp", seat=2, seconds=0)


def packets(connection):
    """Yields (message id, arguments) of each request the client sends."""
    buffer = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            return
        buffer += chunk
        while len(buffer) >= 4:
            (length,) = struct.unpack(">I", buffer[:4])
            if len(buffer) < 4 + length:
                break
            packet, buffer = buffer[4:4 + length], buffer[4 + length:]
            (message,) = struct.unpack(">I", packet[:4])
            text = packet[4:].decode("utf-8", "replace").strip()
            yield message, json.loads(text) if text else []


def send(connection, body):
    data = json.dumps(body).encode()
    connection.sendall(struct.pack(">III", 8 + len(data), 0, 0) + data)


def serve(listener, log):
    connection, _ = listener.accept()
    autos = 0
    for message, args in packets(connection):
        log.append((message, args))
        if message == LOGIN:
            send(connection, envelope("loginServiceImpl.login",
                                      user={"name": "watcher", "gold": "lots", "exp": 0, "level": 1}))
        elif message == LIST:
            send(connection, envelope("roomService.list",
                                      rooms=[{"id": "one", "name": 7, "seats": 2, "players": 0,
                                              "state": "waiting"}, "not a room"]))
        elif message == CREATE:
            room = {"id": ROOM, "name": "x", "seats": 2, "players": 2, "state": "playing"}
            send(connection, envelope("roomService.create", room=room, seat=1))
            send(connection, envelope("PKService.start", room=ROOM, seat=1, first=7, seed=3,
                                      rows=4, cols=8, cell=74, seconds=-5, mode="watch",
                                      board=BOARD,
                                      players=[{"seat": 1, "name": "Bot 1", "bot": True},
                                               {"seat": "two", "name": 5, "bot": True}]))
        elif message == MOVE and args[:1] == ["auto"]:
            autos += 1
            for body in HOSTILE if autos == 1 else [END]:
                send(connection, body)
    connection.close()


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(60)
    log = []
    server = threading.Thread(target=serve, args=(listener, log), daemon=True)
    server.start()
    env = dict(os.environ, TZ_DEMO_PORT=str(listener.getsockname()[1]), TZ_DEMO_AUTOPLAY="1",
               TZ_DEMO_PASSWORD="secret", HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "xdg"),
               SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    env.pop("TZ_DEMO_UPDATE_URL", None)
    run = subprocess.run([TZGAME, "--data", os.path.join(SOURCE, "examples/demo"), "--headless",
                          "--render", "null", "--strict", "--realtime", "--audio", "null",
                          "--frames", "900"],
                         env=env, capture_output=True, text=True, timeout=120)
    game_log = run.stderr
    failures = []
    if run.returncode != 0:
        failures.append("tzgame ended with %d" % run.returncode)
    summary = "demo: match over: moves 1, captures 0, winner seat 1 Bot 1, experience 30/10, gold 50/0"
    if summary not in run.stdout:
        failures.append("no summary line %r in %r" % (summary, run.stdout))
    ignored = game_log.count("demo: ignored")
    if ignored != len(HOSTILE) - GOOD:
        failures.append("%d messages ignored, not %d" % (ignored, len(HOSTILE) - GOOD))
    for move in ("demo: move 1 open a|1:3|box:0,0|turn:2", "demo: move 0 open a|2:10|box:0,0|turn:1"):
        if move not in game_log:
            failures.append("not played: " + move)
    for line in failures:
        print("hostile_server_test: " + line)
    if failures:
        print(game_log)
        return 1
    print("hostile_server_test: %d bad messages ignored, the good move and the result played" % ignored)
    return 0


if __name__ == "__main__":
    sys.exit(main())
