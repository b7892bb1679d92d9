-- The sample game's conversation with the reference server, through the real dispatcher,
-- writer and game data keeper: login, the room list, a match against the bot, a watched
-- match of two bots. The cases after the first run only when tools/tzserver/run-e2e.sh has
-- started the server (with the password "secret") and set TZ_SERVER_PORT.

local function keeperOf(game)
    local r = DataReader:createDR()
    check(r:readJson('{"srId":"PKService.result","statusCode":0,"obj":"' .. game .. '"}'))
    local k = DataKeeper:new_local(r)
    check_eq(k:parserCmd(), true)
    return k
end

test("the server's game strings read as docs/demo-protocol.md says", function()
    local k = keeperOf("b|10:11:3|box:23,2|turn:2")
    check_eq(k:getMoveBeginPos() .. " " .. k:getMoveEndPos() .. " " .. k:getEndPosData(), "10 11 3")
    check_eq(k:getBoxPos() .. "," .. k:getBoxLev() .. " " .. k:getFirst(), "23,2 2")
    k = keeperOf("c|2|9:25,25:11-60|box:0,0|turn:2")
    check_eq(k:getArtilleryPos() .. ":" .. k:getArtilleryTargetPos(), "9:25")
    check_eq(k:getFiredChessSize(), 1)
    check_eq(k:chessDataByIndex(0).data, 11)
    check_eq(k:getMoney(), 60)
    k = keeperOf("c|3|9:25,25:11-90|result:1@2,hostExp:32,hostGold:140,oppExp:10,oppGold:0")
    check_eq(k:getCmd(), 3)
    check_eq(k:getMoney(), 90)
    check_eq(k:isResult(), true)
    check_eq(k:getResultType(1), 2)
    check_eq(k:getResultData(0).gold, 140)
end)

local port = tonumber(os.getenv("TZ_SERVER_PORT") or "")
if not port then return end
local bm = BusinessMsg:getSingleton()

-- Handlers keep a copy of each message: the dispatcher lets go of its reader when the next
-- message comes.
local got = {}    -- handler name -> keepers, in arrival order
local function keep(name)
    return function()
        got[name] = got[name] or {}
        local keeper = DataKeeper:new_local(bm:getData())
        if name == "result" then keeper:parserCmd() end
        table.insert(got[name], keeper)
    end
end
onLogin, onList, onEnter, onStart, onResult, onLeave =
    keep("login"), keep("list"), keep("enter"), keep("start"), keep("result"), keep("leave")
errors = {}
function gErrorCodeRecall() errors[#errors + 1] = bm:getErrorCode() end
function srvReturnCall() end

bm:luaRCMD("loginServiceImpl.login", "onLogin")
bm:luaRCMD("roomService.list", "onList")
bm:luaRCMD("roomService.create", "onEnter")
bm:luaRCMD("PKService.start", "onStart")
bm:luaRCMD("PKService.result", "onResult")
bm:luaRCMD("roomService.leave", "onLeave")

local function count(name) return got[name] and #got[name] or 0 end
local function wait_count(name, n) return wait_for(function() return count(name) >= n end) end
local function last(name) return got[name][#got[name]] end

-- What the client knows of the board: position -> piece data, -1 face down.
local board = {}
local function apply(keeper)
    local cmd = keeper:getCmd()
    if cmd == 1 then
        board[keeper:getOpenPos()] = keeper:getOpendata()
    elseif cmd == 2 then
        board[keeper:getMoveBeginPos()] = 0
        board[keeper:getMoveEndPos()] = keeper:getEndPosData()
    elseif cmd == 3 then
        for i = 0, keeper:getFiredChessSize() - 1 do board[keeper:chessDataByIndex(i).pos] = 0 end
    end
end

bm:connect("127.0.0.1", port)

test("a wrong password is an error code; the right one logs in", function()
    request("loginServiceImpl.login", "alice", "wrong")
    check(wait_count("login", 1), "no reply to the wrong password")
    check_eq(errors[1], 101)
    check_eq(last("login"):getGroupString("", "tip"), "tip101")
    request("loginServiceImpl.login", "alice", "secret")
    check(wait_count("login", 2), "no login")
    local r = last("login")
    check(not r:isMember("error"), "logged in")
    check_eq(r:getGroupString("user", "name"), "alice")
    check_eq(r:getGroupInt("user", "level"), 1)
end)

test("the room list", function()
    request("roomService.list")
    check(wait_count("list", 1), "no room list")
    local r = last("list")
    check_eq(r:getArraySize("rooms"), 4)
    check_eq(r:getGroupString("rooms", "name", 0), "Room 1")
    check_eq(r:getGroupString("rooms", "state", 3), "waiting")
end)

test("a match against the bot: start, moves as game strings, a give-up", function()
    request("roomService.create", "duel", "bot", 42)
    check(wait_count("start", 1), "no start")
    check_eq(last("enter"):getGroupInt("", "seat"), 1)
    local start = last("start")
    check_eq(start:getGroupInt("", "seed"), 42)
    check_eq(start:getGroupInt("", "cols") * start:getGroupInt("", "rows"), 32)
    check_eq(start:getArraySize("board"), 32)
    check_eq(start:getGroupInt("board", "data", 31), -1)
    check_eq(start:getGroupString("players", "name", 1), "Bot")
    for pos = 1, 32 do board[pos] = -1 end

    -- Before the start show is over nothing may move.
    local before = #errors
    request("PKService.move", "open", 1)
    check(wait_for(function() return #errors > before end), "no refusal before ready")
    check_eq(errors[#errors], 201)

    request("PKService.ready")
    local seen, turn = 0, start:getGroupInt("", "first")
    for _ = 1, 3 do
        if turn ~= 1 then
            check(wait_count("result", seen + 1), "the bot did not move")
        else
            local pos = 1
            while board[pos] ~= -1 do pos = pos + 1 end
            request("PKService.move", "open", pos)
            check(wait_count("result", seen + 1), "no reply to my open")
            -- The bot's answer may come in the same frame: mine is the first after seen.
            local k = got.result[seen + 1]
            check_eq(k:getCmd(), 1)
            check_eq(k:getOpenPos(), pos)
            check_eq(k:getGroupInt("", "seat"), 1)
        end
        for i = seen + 1, count("result") do
            local k = got.result[i]
            apply(k)
            turn = k:getFirst()
        end
        seen = count("result")
    end
    local opened = 0
    for pos = 1, 32 do if board[pos] ~= -1 then opened = opened + 1 end end
    check(opened >= 2, "the board follows the moves")

    before = #errors
    request("PKService.move", "open", 99)
    check(wait_for(function() return #errors > before end), "no refusal of a bad move")
    check(errors[#errors] == 201 or errors[#errors] == 202, "refused: " .. errors[#errors])

    request("PKService.giveUp")
    check(wait_for(function()
        return count("result") > seen and last("result"):getGroupBool("", "over")
    end), "no result")
    local r = last("result")
    check_eq(r:getGroupInt("", "winner"), 2)
    local k = r
    check_eq(k:isResult(), true)
    check_eq(k:getResultType(0), 2)
    check_eq(k:getResultType(1), 1)
    -- The result data and the envelope's per-seat totals agree.
    for i = 0, 1 do
        check_eq(k:getResultData(i).exp, r:getGroupInt("seats", "exp", i))
        check_eq(k:getResultData(i).gold, r:getGroupInt("seats", "gold", i))
    end
    check(k:getResultData(1).gold >= 50, "the winner's gold")
    request("roomService.leave")
    check(wait_count("leave", 1), "no leave")
end)

test("a watch room plays one bot move per request", function()
    local starts, results, leaves = count("start"), count("result"), count("leave")
    request("roomService.create", "show", "watch", 7)
    check(wait_count("start", starts + 1), "no start")
    for n = 1, 4 do
        request("PKService.move", "auto")
        check(wait_count("result", results + n), "no bot move")
        local r = last("result")
        check_eq(r:getGroupInt("", "move"), n)
        local k = r
        check(k:getCmd() >= 1 and k:getCmd() <= 3, "a move: " .. r:getGroupString("", "obj"))
        check_eq(k:getFirst(), 3 - r:getGroupInt("", "seat"))
    end
    -- The same seed gives the same first move on a second watch room.
    local first = got.result[results + 1]:getGroupString("", "obj")
    request("roomService.create", "again", "watch", 7)
    check(wait_count("start", starts + 2), "no second start")
    request("PKService.move", "auto")
    check(wait_count("result", results + 5), "no move")
    check_eq(last("result"):getGroupString("", "obj"), first)
    request("roomService.leave")
    check(wait_count("leave", leaves + 1), "no leave")
    bm:disConnect()
end)
