-- Windows, window controllers and the root scene's navigation controller through the
-- bindings. Touches, the close button and drawing are tested in C++
-- (tests/unit/ui/TzWindowTest.cpp, TzNavigationControllerTest.cpp); the scenario data has
-- no skins, so these windows have no close button.

local FRAMES = 6  -- 0.2 s at 30 frames per second

local events = ""
local function onEvent(tag, event) events = events .. tag .. ":" .. event .. " " end
local function take()
    local out = events
    events = ""
    return out
end

local function newController(tag)
    local w = TzWindow:window()
    w:setContentSize(Size(200, 100))
    w:setTag(tag)
    w:luaSetSelectorOnClose(function(t) events = events .. "closed" .. t .. " " end)
    local c = TzWindowController:controllerWithWindow(w)
    c:luaSetSelectorOnEvent(onEvent)
    return c
end

test("a window takes its titles, flags and handlers", function()
    local before = host.handlers()
    local w = TzWindow:window()
    check(w ~= nil)
    check_eq(w:getContentSize().width, 800)
    check_eq(w:getIsTouchenabled(), true)
    w:setTitle("Options")
    w:setTitle("Options", "DejaVu Sans", 18)
    w:setTitle("Options", "DejaVu Sans", 18, Color4B(255, 0, 0, 255))
    w:setTitleWithImage("none.png")
    w:setTitleWithImage("none.png", Rect(0, 0, 10, 10))
    w:setAutoCloseOnTouchSpace(true)
    w:setFrameVisibled(false)
    w:setBackButtonVisibled(false)
    w:setCloseButtonVisibled(false)
    check_error(function() w:setTitle(3, 4) end, "error in function 'setTitle'.")

    local closed = 0
    w:luaSetSelectorOnTouched(function(tag) end)
    w:luaSetSelectorOnClose(function(tag) closed = closed + 1 end)
    check_eq(host.handlers(), before + 2)
    w:luaSetSelectorOnTouched(function(tag) end)
    check_eq(host.handlers(), before + 2, "the first one is released")
    check_error(function() w:luaSetSelectorOnClose(1) end,
        "error in function 'luaSetSelectorOnClose'.")

    w:setTag(9)
    gGS():getUINode():addChild(w)
    host.step()
    w:removeFromParentAndCleanup(true)
    check_eq(closed, 1)
    host.step()
    check_eq(host.handlers(), before, "released with the window")
end)

test("a close handler that removes its own window runs once", function()
    -- Removed by its parent, by itself, or closed by its button; the handler removes it again.
    local removals = {
        function(w, layer) layer:removeChild(w, true) end,
        function(w) w:removeFromParentAndCleanup(true) end,
        function(w, layer) layer:removeAllChildrenWithCleanup(true) end,
    }
    for i, remove in ipairs(removals) do
        local layer = TzNode:node()
        gGS():getUINode():addChild(layer)
        local w = TzWindow:window()
        w:setTag(77)
        local calls = 0
        w:luaSetSelectorOnClose(function()
            calls = calls + 1
            w:removeFromParentAndCleanup(true)
            w:removeFromParentAndCleanup(true)
        end)
        layer:addChild(w)
        host.step()
        remove(w, layer)
        check_eq(calls, 1, "removal " .. i)
        check_eq(layer:getChildByTag(77), nil, "removal " .. i)
        layer:removeFromParentAndCleanup(true)
    end
end)

test("a controller wraps its window and its tag", function()
    local w = TzWindow:window()
    w:setTag(31)
    local c = TzWindowController:controllerWithWindow(w)
    check(c ~= nil)
    check_eq(c:getTag(), 31)
    check_eq(tolua.type(c:getWindow()), "TzWindow")
    check_eq(c:bindNavigationController(), nil)
    c:setTag(32)
    check_eq(c:getTag(), 32)
    local before = host.handlers()
    c:luaSetSelectorOnEvent(function() end)
    check_eq(host.handlers(), before + 1)
    c:cleanup()
    check_eq(host.handlers(), before, "cleanup releases the event handler")
    host.step()
end)

test("push slides in from the right and pop out to the right by default", function()
    local nav = gGS():getNavigationController()
    check(nav ~= nil)
    check(nav:bindScene() ~= nil)
    check_eq(nav:topWindowController(), nil)

    local c = newController(41)
    local w = c:getWindow()
    nav:pushWindowController(c)
    check_eq(w:getPosition().x, 1200)
    check_eq(w:getPosition().y, 240)
    check_eq(nav:getWindowControllers():count(), 1)
    check_eq(nav:topWindowController():getTag(), 41)
    check_eq(nav:getWindowControllerByTag(41):getTag(), 41)
    check_eq(nav:getWindowControllerByTag(42), nil)
    check_eq(tolua.type(c:bindNavigationController()), "TzNavigationController")

    nav:pushWindowController(newController(41))  -- the tag is taken: ignored
    check_eq(nav:getWindowControllers():count(), 1)
    host.step(FRAMES)
    check_eq(w:getPosition().x, 400)
    check_eq(take(), "41:" .. LuaControllerEventPushEnded .. " ")

    nav:popWindowController()
    check_eq(take(), "41:" .. LuaControllerEventPopBegan .. " ")
    check_eq(nav:topWindowController(), nil)
    host.step(FRAMES - 1)
    check(w:getPosition().x > 1000, "slides out to the right")
    host.step()
    check_eq(take(), "closed41 ")
end)

test("add zooms in, remove shrinks away, the new top is told", function()
    local nav = gGS():getNavigationController()
    local bottom = newController(51)
    check_eq(nav:setRootWindowController(bottom), true)
    check_eq(nav:setRootWindowController(newController(50)), false)
    local top = newController(52)
    nav:addWindowController(top)
    host.step(FRAMES)
    check_eq(take(), "52:" .. LuaControllerEventAddEnded .. " ")
    check_eq(nav:rootWindowController():getTag(), 51)

    nav:removeTopWindowController()
    check_eq(take(), "52:" .. LuaControllerEventRemoveBegan .. " ")
    host.step(FRAMES)
    check_eq(take(), "closed52 51:" .. LuaControllerEventBackToSelf .. " ")

    local again = newController(53)
    nav:pushWindowController(again, NavigateStyleTopToBottom)
    check_eq(again:getWindow():getPosition().y, 720)
    host.step(FRAMES)
    take()
    nav:bringWindowControllerToTop(bottom)
    check_eq(take(), "closed51 ")
    host.step(FRAMES)
    check_eq(take(), "51:" .. LuaControllerEventAddEnded .. " ")

    nav:removeWindowControllerByTag(53)
    check_eq(take(), "53:" .. LuaControllerEventRemoveBegan .. " ")
    host.step(FRAMES)
    check_eq(take(), "closed53 51:" .. LuaControllerEventBackToSelf .. " ")

    nav:removeAllWindowControllers()
    check_eq(take(), "closed51 ")
    check_eq(nav:getWindowControllers():count(), 0)
end)

test("animated removal of everything, and handlers all released", function()
    local nav = gGS():getNavigationController()
    local before = host.handlers()
    nav:pushWindowController(newController(61))
    nav:addWindowController(newController(62))
    host.step(FRAMES)
    take()
    nav:removeAllWindowControllers(true)
    check_eq(take(), "62:" .. LuaControllerEventRemoveBegan .. " 61:" ..
        LuaControllerEventRemoveBegan .. " ")
    host.step(FRAMES + 1)
    check_eq(take(), "closed62 closed61 ")
    check_eq(host.handlers(), before)
end)
