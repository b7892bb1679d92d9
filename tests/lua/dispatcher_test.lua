-- The message dispatcher from scripts. Without TZ_SERVER_PORT only the local part runs;
-- tools/tzserver/run-e2e.sh starts the reference server on a loopback port and sets it, and
-- then every request below makes a real round trip.

local port = tonumber(os.getenv("TZ_SERVER_PORT") or "")
local bm = BusinessMsg:getSingleton()

calls = {}
local function note(name) calls[#calls + 1] = name end
function onEcho() note("onEcho") end
function onEnvelope() note("onEnvelope") end
function onResult() note("onResult") end
function onError() note("onError") end
function onStats() note("onStats") end
function gErrorCodeRecall() note("gErrorCodeRecall") end
srvCalls = 0
function srvReturnCall() srvCalls = srvCalls + 1 end
local previousDisConnect = gDisConnect
function gDisConnect()
    note("gDisConnect")
    if previousDisConnect then previousDisConnect() end
end

local function joined() return table.concat(calls, ";") end

local function wait_calls(n) return wait_for(function() return #calls >= n end) end

test("the singleton stays and starts empty", function()
    check_eq(tolua.type(bm), "BusinessMsg")
    check(BusinessMsg:getSingleton() == bm, "one dispatcher")
    check(bm:getData() == nil, "no message yet")
    check_eq(bm:getErrorCode(), 0)
    -- Null arguments are ignored, not errors.
    bm:luaRCMD(nil, "onEcho")
    bm:luaRCMD("testService.echo", nil)
    bm:unregistStrCommand(nil)
    bm:unregistStrCommand("never.registered")
    check_error(function() bm:luaRCMD("a") end, "error in function 'luaRCMD'.")
    check_error(function() BusinessMsg.getData(nil) end, "invalid 'self' in function 'getData'")
end)

test("a send without a connection does nothing", function()
    local w = DataWriter("testService.echo")
    w:addInt(1)
    w:send(true)
    check(bm:getData() == nil)
end)

if not port then return end

test("a request comes back to its script handler", function()
    bm:luaRCMD("testService.echo", "first")
    bm:luaRCMD("testService.echo", "onEcho")  -- the second function name wins
    bm:connect("127.0.0.1", port)
    request("testService.echo", 5, "ab")
    check(wait_calls(1), "no reply")
    check_eq(joined(), "onEcho")
    local data = bm:getData()
    check_eq(tolua.type(data), "DataReader")
    check_eq(data:getGroupString("", "cmd"), "testService.echo")
    check_eq(data:getArraySize("args"), 2)
end)

test("text envelopes route by srId and carry the server clock", function()
    calls = {}
    bm:luaRCMD("testService.envelope", "onEnvelope")
    request("testService.envelope", "x")
    check(wait_calls(1), "no reply")
    check_eq(joined(), "onEnvelope")
    check(bm:getData():isReturnMsg(), "a reply")
    check_eq(bm:getData():getCStrCmdID(), "testService.envelope")
    check(DataReader:getSrvTime() > 1000000000, "server time taken from date")
    check(srvCalls >= 1, "srvReturnCall follows the date")

    calls = {}
    bm:luaRCMD("PKService.result", "onResult")
    request("PKService.move", "a|1|b")
    check(wait_calls(1), "no game result")
    check_eq(joined(), "onResult")
    check_eq(bm:getData():getGroupString("", "obj"), "a|1|b")
end)

test("moves come back as game strings", function()
    calls = {}
    local w = DataWriter("PKService.move")
    w:addStr("open")
    w:addInt(17)
    w:send(false)
    check(wait_calls(1), "no open result")
    check_eq(bm:getData():getGroupString("", "obj"), "a|17:24|k:0,0|k:1")
    w = DataWriter("PKService.move")
    w:addStr("move")
    w:addInt(17)
    w:addInt(24)
    w:send(false)
    check(wait_calls(2), "no move result")
    check_eq(bm:getData():getGroupString("", "obj"), "b|17:24:24|k:0,0|k:2")
    request("PKService.move", "end")
    check(wait_calls(3), "no end result")
    check_eq(bm:getData():getGroupString("", "obj"),
        "result:1@2,hostExp:30,hostGold:100,oppExp:10,oppGold:50")
end)

test("error codes reach gErrorCodeRecall; only parsable bodies are dispatched", function()
    calls = {}
    bm:luaRCMD("testService.error", "onError")
    request("testService.error", 7, "{broken")
    check(wait_calls(1), "no error reply")
    check_eq(bm:getErrorCode(), 7)
    request("testService.error", 9, '{"why":"x"}')
    check(wait_calls(3), "no second error reply")
    check_eq(joined(), "gErrorCodeRecall;gErrorCodeRecall;onError")
    check_eq(bm:getErrorCode(), 9)
    check_eq(bm:getData():getGroupString("", "why"), "x")
end)

test("unknown ids and unhandled commands are dropped", function()
    calls = {}
    host.clear_log()
    bm:luaRCMD("testService.stats", "onStats")
    bm:unregistStrCommand("testService.envelope")
    request("testService.unknownId")
    request("testService.envelope")
    request("testService.stats")  -- answered after the two above
    check(wait_calls(1), "no stats reply")
    check_eq(joined(), "onStats")
    check(string.find(host.log(), "ignore net message with command:testService.envelope\n", 1,
        true), "the unhandled text message is logged")
end)

test("a quiet connection sends heartbeats", function()
    calls = {}
    host.step(32 * 30)  -- 32 s on the manual clock
    request("testService.stats")
    check(wait_calls(1), "no stats reply")
    check(bm:getData():getGroupInt("", "heartbeats") >= 1, "the server saw a heartbeat")
end)

test("the server closing the connection is reported", function()
    calls = {}
    host.clear_log()
    request("testService.close")
    local function lost()
        return string.find(host.log(), "connection to 127.0.0.1:" .. port .. " lost", 1, true)
    end
    check(wait_for(lost), "the connection did not notice")
    -- gDisConnect is called when the root scene hooked NetException; a send after the
    -- drop does nothing either way.
    for _, name in ipairs(calls) do check_eq(name, "gDisConnect") end
    request("testService.echo", 1)
    host.step(5)
    bm:disConnect()
end)
