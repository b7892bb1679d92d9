-- A two-second countdown: whole seconds of the clock decide the frame it ends on, so that
-- frame is the same in every run only when the clock starts at a fixed time.
function gTimeUp()
    luaLog("time up at frame " .. host.frame())
    host.quit(0)
end

function gSetAndroid()
    local countdown = TimeNode:createTextTime()
    countdown:setTime(2, 0, 0)
    countdown:setLuaCallback("gTimeUp")
    countdown:countDown()
    gGTL():addChild(countdown)
end
