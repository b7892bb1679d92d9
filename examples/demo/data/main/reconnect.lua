-- Reconnecting after a drop is the game's choice; the sample makes it. When the connection
-- ends by itself (gDisConnect), the reason is logged and the game tries again after 1 s,
-- then 2, 4, 8, 16 and then every 30 s. Each try opens the login screen and logs in again
-- with the name and password of the last log-in; the server gave up the match the drop
-- interrupted, so the login reply leads back to the lobby as usual. A try whose connect
-- fails is itself a drop and schedules the next.

Reconnect = { delays = { 1, 2, 4, 8, 16, 30 }, tries = 0 }

-- The last log-in sent, to send again.
local send = Demo.send
function Demo.send(command, ...)
    if command == "loginServiceImpl.login" then Reconnect.credentials = { ... } end
    send(command, ...)
end

function Reconnect.delay()
    return Reconnect.delays[math.min(Reconnect.tries, #Reconnect.delays)]
end

function Reconnect.try()
    luaLog("demo: reconnecting, try " .. Reconnect.tries)
    LoginScreen.show()
    local loggedIn = Demo.handlers.login
    Demo.handlers.login = function(reply)
        luaLog("demo: reconnected after " .. Reconnect.tries .. " tries")
        Reconnect.tries = 0
        loggedIn(reply)
    end
    -- An autoplay run logs in by itself; otherwise with what the player typed last time.
    if not Demo.autoLogin and Reconnect.credentials then
        Demo.connect()
        Demo.send("loginServiceImpl.login", unpack(Reconnect.credentials))
    end
end

function Reconnect.schedule()
    if Reconnect.timer then return end
    Reconnect.tries = Reconnect.tries + 1
    local seconds = Reconnect.delay()
    luaLog("demo: next try in " .. seconds .. " s")
    Reconnect.timer = engine.schedule(function()
        Reconnect.timer:cancel()
        Reconnect.timer = nil
        Reconnect.try()
    end, seconds)
end

local lost = gDisConnect
function gDisConnect()
    luaLog("demo: connection lost (" .. BusinessMsg:getSingleton():getDisConnectReason() .. ")")
    lost()
    Reconnect.schedule()
end
