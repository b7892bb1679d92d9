-- engine.tween, engine.sequence and engine.parallel on the manual clock (1/30 s a frame).

local function staged()
    local node = TzNode:node()
    node:setContentSize(Size:new_local(10, 10))
    gGTL():addChild(node)
    return node
end

local function near(actual, expected, what)
    check(math.abs(actual - expected) < 1e-3, string.format("%s: expected %s, got %s", what,
        tostring(expected), tostring(actual)))
end

test("a tween moves every property it names along its ease and calls onDone once", function()
    local node = staged()
    node:setPosition(10, 20)
    local done = 0
    local tween = engine.tween(node, 1, {x = 110, scale = 3, rotation = 90, opacity = 0},
        {onDone = function() done = done + 1 end})
    check_eq(tolua.type(tween), "Tween")
    check(tween:isActive())
    host.step(15)
    near(node:getPosition().x, 60, "x halfway")
    near(node:getPosition().y, 20, "y untouched")
    near(node:getScaleX(), 2, "scale x")
    near(node:getScaleY(), 2, "scale y")
    near(node:getRotation(), 45, "rotation")
    check_eq(node:getOpacity(), 128)
    check_eq(done, 0)
    host.step(15)
    near(node:getPosition().x, 110, "x at the end")
    check_eq(node:getOpacity(), 0)
    check_eq(done, 1)
    check(not tween:isActive())
    host.step(5)
    check_eq(done, 1)
    tween:cancel()  -- ended: nothing
    node:removeFromParentAndCleanup(true)
end)

test("a delay holds the start; the ease shapes the way; a value starts where the node is", function()
    local node = staged()
    node:setPosition(0, 0)
    local tween = engine.tween(node, 1, {y = 100}, {ease = "inQuad", delay = 0.5})
    host.step(10)
    near(node:getPosition().y, 0, "during the delay")
    node:setPosition(0, 50)  -- moved before the tween starts: it starts from here
    host.step(5)
    near(node:getPosition().y, 50, "at the start")
    host.step(15)
    near(node:getPosition().y, 50 + 50 * 0.25, "halfway along inQuad")
    host.step(15)
    near(node:getPosition().y, 100, "at the end")
    check(not tween:isActive())
    node:removeFromParentAndCleanup(true)
end)

test("a node removed mid-way ends its tween; the handle stays safe, onDone never runs", function()
    local handlers = host.handlers()
    local node = staged()
    local done = false
    local tween = engine.tween(node, 1, {x = 100}, {onDone = function() done = true end})
    check_eq(host.handlers(), handlers + 1)
    host.step(10)
    node:removeFromParentAndCleanup(true)
    host.step(30)
    check(not tween:isActive())
    check(not done)
    tween:cancel()
    check_eq(host.handlers(), handlers)
end)

test("a step's onDone that cancels its sequence stops the rest at once", function()
    local node = staged()
    node:setPosition(0, 0)
    local seq, calls = nil, {}
    seq = engine.sequence(node, {
        {0.5, {x = 50}, {onDone = function() calls[#calls + 1] = "first" seq:cancel() end}},
        {0.5, {x = 200}, {onDone = function() calls[#calls + 1] = "second" end}},
    }, {onDone = function() calls[#calls + 1] = "all" end})
    host.step(40)
    check_eq(table.concat(calls, " "), "first")
    near(node:getPosition().x, 50, "x where the first step left it")
    check(not seq:isActive())
    node:removeFromParentAndCleanup(true)
end)

test("sequences run in turn, parallel groups together, groups nest", function()
    local node = staged()
    node:setPosition(0, 0)
    local calls = {}
    local start = host.frame()
    local function note(what)
        return function() calls[#calls + 1] = what .. "@" .. (host.frame() - start) end
    end
    local all = engine.sequence(node, {
        {parallel = {{0.5, {x = 100}}, {1, {y = 100}, {onDone = note("y")}}}, onDone = note("group")},
        {0.5, {x = 0}, {onDone = note("back")}},
    }, {onDone = note("all")})
    host.step(15)
    near(node:getPosition().x, 100, "x done first")
    near(node:getPosition().y, 50, "y halfway")
    host.step(15)
    near(node:getPosition().y, 100, "y done")
    host.step(15)
    near(node:getPosition().x, 0, "back")
    -- Frames are counted once drawn: the 30th frame's callbacks see 29.
    check_eq(table.concat(calls, " "), "y@29 group@29 back@44 all@44")
    check(not all:isActive())
    engine.parallel(node, {{0.1, {opacity = 10}}})
    host.step(3)
    check_eq(node:getOpacity(), 10)
    node:removeFromParentAndCleanup(true)
end)

test("a tween waits while its node is off the stage", function()
    local node = TzNode:node()
    node:setPosition(0, 0)
    local tween = engine.tween(node, 1, {x = 30})  -- made before the node is added
    gGTL():addChild(node)
    host.step(15)
    near(node:getPosition().x, 15, "after half the time on the stage")
    gGTL():removeChild(node, false)
    host.step(15)
    near(node:getPosition().x, 15, "off the stage")
    check(tween:isActive())
    gGTL():addChild(node)
    host.step(15)
    near(node:getPosition().x, 30, "at the end")
    node:removeFromParentAndCleanup(true)
end)

test("bad arguments are script errors; nothing runs and nothing is kept", function()
    local handlers = host.handlers()
    local node = staged()
    local cases = {
        {function() return engine.tween(nil, 1, {x = 1}) end, "engine.tween: no node"},
        {function() return engine.tween(node, -1, {x = 1}) end, "seconds is negative"},
        {function() return engine.tween(node, 0/0, {x = 1}) end, "seconds is not a finite number"},
        {function() return engine.tween(node, 1, {alpha = 1}) end, "unknown property 'alpha'"},
        {function() return engine.tween(node, 1, {x = 1/0}) end, "x is not a finite number"},
        {function() return engine.tween(node, 1, {x = 1}, {ease = "wobble", onDone = print}) end,
            "unknown ease 'wobble' (linear, inQuad"},
        {function() return engine.tween(node, 1, {x = 1}, {delay = -1}) end, "delay is negative"},
        {function() return engine.tween(node, 1, {x = 1}, {onDone = 3}) end, "onDone is not a function"},
        {function() return engine.sequence(node, {}) end, "engine.sequence: no steps"},
        {function() return engine.parallel(node, {{1, {x = 1}}, 7}) end, "a step is not a table"},
        {function() return engine.sequence(node, {{1, {x = 1}, {onDone = print}}, {1, {q = 1}}}) end,
            "unknown property 'q'"},
    }
    for _, case in ipairs(cases) do
        host.clear_log()
        local tween = case[1]()
        check(not tween:isActive(), case[2])
        check(string.find(host.log(), case[2], 1, true), "logged: " .. case[2] .. "\n" .. host.log())
        check(string.find(host.log(), "tween_test.lua:", 1, true), "where: " .. host.log())
    end
    check_eq(host.handlers(), handlers)
    host.step(2)
    near(node:getPosition().x, 0, "nothing moved")
    node:removeFromParentAndCleanup(true)
end)
