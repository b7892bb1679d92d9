-- engine.schedule and engine.onFrame: calls on the manual clock (1/30 s a frame), cancel,
-- release with the owner, and stale timers.

local function counter()
    local calls = {n = 0}
    return calls, function(dt)
        calls.n = calls.n + 1
        calls.dt = dt
    end
end

test("onFrame calls every frame with the frame's time; cancel stops it and frees fn", function()
    local handlers = host.handlers()
    local calls, fn = counter()
    local timer = engine.onFrame(fn)
    check_eq(tolua.type(timer), "ScriptTimer")
    check(timer:isActive())
    check_eq(host.handlers(), handlers + 1)
    host.step(10)
    check(calls.n >= 9 and calls.n <= 10, "calls: " .. calls.n)
    check(math.abs(calls.dt - 1 / 30) < 1e-4, "dt: " .. tostring(calls.dt))
    timer:cancel()
    check(not timer:isActive())
    local seen = calls.n
    host.step(5)
    check_eq(calls.n, seen)
    check_eq(host.handlers(), handlers)
    timer:cancel()  -- a second cancel does nothing
end)

test("schedule calls once an interval has passed", function()
    local calls, fn = counter()
    local timer = engine.schedule(fn, 0.5)
    host.step(31)
    check_eq(calls.n, 2)
    check(math.abs(calls.dt - 0.5) < 0.05, "dt: " .. tostring(calls.dt))
    timer:cancel()
end)

test("a timer goes with its owner node, and a kept handle stays safe", function()
    local handlers = host.handlers()
    local owner = TzNode:node()
    gGBL():addChild(owner)
    local calls, fn = counter()
    local timer = engine.schedule(fn, 0, owner)
    host.step(3)
    check(calls.n > 0)
    owner:removeFromParentAndCleanup(true)
    host.step(3)
    local seen = calls.n
    host.step(3)
    check_eq(calls.n, seen)
    check(not timer:isActive())
    check_eq(host.handlers(), handlers)
    timer:cancel()
end)

test("a timer may cancel itself from its function; an error in it is logged", function()
    local calls = 0
    local timer
    timer = engine.onFrame(function()
        calls = calls + 1
        timer:cancel()
    end)
    host.step(5)
    check_eq(calls, 1)

    host.clear_log()
    local failing = engine.onFrame(function() error("timer went wrong") end)
    host.step(2)
    check(host.log():find("timer went wrong", 1, true), "logged")
    check(failing:isActive(), "an error does not cancel")
    failing:cancel()
end)

test("bad arguments are script errors", function()
    check_error(function() engine.schedule("not a function", 1) end, "schedule")
    check_error(function() engine.onFrame(function() end, "not a node") end, "onFrame")
    local calls, fn = counter()
    local negative = engine.schedule(fn, -3)
    host.step(2)
    check(calls.n > 0, "a negative interval counts as every frame")
    negative:cancel()
end)

test("frames draw only when a timer changes the screen; engine.redraw() asks for one", function()
    local node = TzNode:node()
    gGBL():addChild(node)
    local counted = 0
    local counting = engine.onFrame(function() counted = counted + 1 end)
    host.step(10)  -- what was added hands its clip state down, a level a frame
    local drawn = host.drawn()
    host.step(30)
    check_eq(host.drawn(), drawn, "counting frames changes nothing on the screen")
    check(counted >= 39, "counted: " .. counted)

    local moving = engine.onFrame(function() node:setPosition(counted, 0) end)
    host.step(11)
    check(host.drawn() >= drawn + 10, "moving draws every frame: " .. host.drawn() - drawn)
    moving:cancel()
    counting:cancel()
    host.step(2)
    drawn = host.drawn()
    host.step(5)
    check_eq(host.drawn(), drawn)
    engine.redraw()
    host.step(2)
    check_eq(host.drawn(), drawn + 1)
    node:removeFromParentAndCleanup(true)
end)
