#!/usr/bin/python3
"""Generates the sample game's language tables (the "key" = "value" files of the language
text parser): examples/demo/data/tip.txt in English, the table the game reads, and
data/lang/en/tip.txt and data/lang/zh/tip.txt, the two languages. A game switches language
by placing the other table as data/tip.txt in its update folder, which is searched first.
Values must not hold a double quote; the markup of rich text (#l and friends) is allowed."""
import os

from demoart import ROOT, write_bytes

# key: (English, Chinese)
TEXTS = [
    # The sample's first screen, still used by its board script and tests.
    ("demo.title", "Army chess: sample board", "军棋：示例棋盘"),
    ("demo.ready", "board ready: %d pieces face down", "board ready: %d pieces face down"),
    ("demo.move", "Move", "走棋"),
    ("demo.name", "Your name", "你的名字"),
    # Texts the library itself looks up.
    ("str00001", "Yes", "是"),
    ("str00002", "No", "否"),
    ("str00003", "OK", "确定"),
    ("str00004", " s", "秒"),  # after the seconds of a window that closes itself
    # Piece names, kinds 1 to 7, on the 24-point name plate: short.
    ("str00005", "Cm", "司令"),
    ("str00006", "Ar", "炮"),
    ("str00007", "Gn", "军长"),
    ("str00008", "Cl", "师长"),
    ("str00009", "Mj", "旅长"),
    ("str000010", "Cp", "团长"),
    ("str000011", "En", "工兵"),
    # The same kinds in full, for the rules page.
    ("kind.1", "Commander", "司令"),
    ("kind.2", "Artillery", "炮"),
    ("kind.3", "General", "军长"),
    ("kind.4", "Colonel", "师长"),
    ("kind.5", "Major", "旅长"),
    ("kind.6", "Captain", "团长"),
    ("kind.7", "Engineer", "工兵"),
    # The server's error codes (docs/demo-protocol.md): "tip" + code.
    ("tip101", "Wrong password.", "密码错误。"),
    ("tip102", "Enter a name of 1 to 16 characters.", "请输入1到16个字符的名字。"),
    ("tip103", "Please log in first.", "请先登录。"),
    ("tip104", "That room does not exist.", "房间不存在。"),
    ("tip105", "That room is full.", "房间已满。"),
    ("tip201", "It is not your turn.", "还没轮到你。"),
    ("tip202", "That move is not allowed.", "这一步不合规则。"),
    # Screens of the sample.
    ("login.title", "Army Chess", "军棋"),
    ("login.name", "Name", "名字"),
    ("login.password", "Password", "密码"),
    ("login.button", "Log in", "登录"),
    ("login.connecting", "Connecting...", "正在连接……"),
    ("login.lost", "The connection to the server was lost.", "与服务器的连接已断开。"),
    ("lobby.title", "Lobby", "大厅"),
    ("lobby.rooms", "Rooms", "房间"),
    ("lobby.players", "%d/%d players", "%d/%d 人"),
    ("lobby.waiting", "waiting", "等待中"),
    ("lobby.playing", "playing", "对局中"),
    ("lobby.over", "over", "已结束"),
    ("lobby.play", "Play the bot", "对战电脑"),
    ("lobby.watch", "Watch bots play", "观看电脑对战"),
    ("lobby.rules", "Rules", "规则"),
    ("lobby.settings", "Settings", "设置"),
    ("lobby.update", "Updates", "更新"),
    ("lobby.seats", "Seats: %d", "座位：%d"),
    ("lobby.picked", "Room %d picked: the play buttons enter it (tap it again to let go).",
     "已选房间 %d：按开始按钮进入（再点一次取消）。"),
    ("lobby.new", "The play buttons make a new room; tap a waiting room to join it instead.",
     "开始按钮会新建房间；点一个等待中的房间可加入。"),
    ("lobby.firstLook", "Tap Play the bot or Watch bots play to begin.", "点“对战电脑”或“观看电脑对战”开始。"),
    ("rules.howTo", "How to play", "玩法"),
    ("rules.pieces", "Pieces", "棋子"),
    ("rules.line1", "On your turn, open a face-down piece anywhere,", "轮到你时，翻开任意一枚暗棋，"),
    ("rules.line2", "or move one of your open pieces one step (not diagonally).", "或把自己的一枚明棋走一步（不走斜线）。"),
    ("rules.line3", "The higher rank takes the lower; equal ranks both fall.", "大吃小；同级同归于尽。"),
    ("rules.line4", "The Engineer takes the Commander, and only the Commander.", "工兵可吃司令，且只能吃司令。"),
    ("rules.line5", "The Artillery (Ar) fires over exactly one piece at an open enemy.", "炮隔一子打明面的敌子。"),
    ("rules.line6", "Taking a piece pays its gold; a bonus box pays 10 gold a level.", "吃子得金币；宝箱每级 10 金币。"),
    ("rules.line7", "No piece or no move left loses; after 100 moves the count decides.", "无子或无路可走判负；100 步后按子数定胜负。"),
    ("rules.line8", "The Pieces tab lists every piece: its rank, count and gold.", "“棋子”页列出每种棋子的级别、数量与金币。"),
    ("rules.kind", "Piece", "棋子"),
    ("rules.rank", "Rank", "级别"),
    ("rules.count", "Count", "数量"),
    ("rules.short", "On the piece", "棋面"),
    ("rules.gold", "Gold", "金币"),
    ("board.yourTurn", "Your turn", "轮到你了"),
    ("board.theirTurn", "%s is thinking", "%s 思考中"),
    ("board.timeout", "Time is up: the bot moved for you.", "时间到：电脑替你走了一步。"),
    ("board.bonus", "+%d gold", "+%d 金币"),
    ("board.leave", "Leave the match? It counts as a loss.", "离开对局？将判负。"),
    ("board.giveUp", "Give up", "认输"),
    ("board.leaveRoom", "Leave", "离开"),
    ("board.you", "(you)", "（你）"),
    ("board.youAre", "You are %s", "你是%s"),
    ("board.watching", "Watching: bots play every seat", "观战：每个座位都由电脑下"),
    ("board.first", "%s moves first", "%s 先走"),
    ("board.toMove", "to move", "走棋"),
    ("board.out", "out", "出局"),
    ("board.notTarget", "Pick a lit cell, or tap the piece again to let go.", "请点亮起的格子，或再点棋子取消。"),
    ("seat.colour1", "red", "红方"),
    ("seat.colour2", "blue", "蓝方"),
    ("seat.colour3", "green", "绿方"),
    ("seat.colour4", "yellow", "黄方"),
    ("result.win", "Victory", "胜利"),
    ("result.lose", "Defeat", "失败"),
    ("result.draw", "Draw", "平局"),
    ("result.exp", "Experience +%d", "经验 +%d"),
    ("result.gold", "Gold +%d", "金币 +%d"),
    ("result.again", "Play again", "再来一局"),
    ("result.lobby", "Back to the lobby", "返回大厅"),
    ("result.reason.pieces", "The others have no piece left.", "对手已无棋子。"),
    ("result.reason.stuck", "The others have no move left.", "对手已无路可走。"),
    ("result.reason.limit", "Move limit reached: more pieces left wins, then more gold.", "步数已满：子多者胜，其次金币多者胜。"),
    ("result.reason.quiet", "20 moves without an open or a capture: decided on the count.", "连续 20 步无翻子无吃子：按子数定胜负。"),
    ("result.reason.gaveUp", "%s gave up.", "%s 认输了。"),
    ("menu.musicOn", "Music: on", "音乐：开"),
    ("menu.musicOff", "Music: off", "音乐：关"),
    ("menu.language", "中文", "English"),
    ("update.checking", "Checking for updates...", "正在检查更新……"),
    ("update.downloading", "Downloading %d%%", "正在下载 %d%%"),
    ("update.unpacking", "Unpacking...", "正在解压……"),
    ("update.done", "Update installed.", "更新已安装。"),
    ("update.failed", "The update failed.", "更新失败。"),
]


def table(column, language):
    lines = ["// Texts of the sample game (%s), by key. Generated by scripts/make-demo-texts.py."
             % language]
    for entry in TEXTS:
        key, value = entry[0], entry[column]
        assert '"' not in key + value, key
        lines.append('"%s" = "%s"' % (key, value))
    return ("\n".join(lines) + "\n").encode()


english, chinese = table(1, "English"), table(2, "Chinese")
write_bytes(os.path.join(ROOT, "data", "tip.txt"), english)
write_bytes(os.path.join(ROOT, "data", "lang", "en", "tip.txt"), english)
write_bytes(os.path.join(ROOT, "data", "lang", "zh", "tip.txt"), chinese)
