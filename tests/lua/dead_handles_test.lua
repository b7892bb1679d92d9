-- A native object a script can reach may die while the script still holds it: deleted,
-- collected, or dropped at the orphan check. Every later call through the handle is the
-- binding's "invalid 'self'" script error, and the game goes on.

local INVALID = "invalid 'self'"
local TAG = 4711

local function check_dead(handle, what)
    check(handle ~= nil, what .. ": no handle to check")
    check_error(function() handle:getTag() end, INVALID)
end

-- How each script-constructible node class is made. "factory" objects are the engine's
-- (auto-released); "new" and "new_local" ones carry the script's own reference.
local nodeClasses = {
    TextEx = {
        new = function() return TextEx:new() end,
        new_local = function() return TextEx:new_local() end,
        factory = function() return TextEx:createTextEx(200, 14, "DejaVu Sans") end,
        -- A rich text control takes the input method itself.
        holdInput = function(node) check(node:attachWithIME(), "TextEx takes the input method") end,
    },
    TzMaskNode = {
        new = function() local m = TzMaskNode:new() m:init() return m end,
        new_local = function() local m = TzMaskNode() m:init() return m end,
        factory = function() return TzMaskNode:create() end,
    },
    TzSciSSorNode = {
        new = function() return TzSciSSorNode:new() end,
        new_local = function() return TzSciSSorNode:new_local() end,
        factory = function() return TzSciSSorNode:create(120, 60) end,
    },
}

-- Classes that cannot take the input method hold it through an edit field of theirs.
local function holdInputThroughField(node)
    local field = TzEdit:edit()
    field:setContentSize(Size(100, 30))
    node:addChild(field)
    check(field:attachWithIME(), "the field takes the input method")
end

-- What the object is doing when it dies. `parent` is where it goes: a layer, a scroll box
-- on the layer, or nothing for the orphan check.
local situations = {
    attached = function(node, cls) end,
    moving = function(node, cls) moveTo(node, 300, 200, 0.5) end,
    scheduled = function(node, cls)
        local timer = TimeNode:createTextTime()
        timer:setTime(5, 0, 0)
        timer:countDown()
        node:addChild(timer)
    end,
    holding_input = function(node, cls) (cls.holdInput or holdInputThroughField)(node) end,
    in_scroll_box = function(node, cls) end,
}

local function parentFor(situation, attach)
    if situation == "in_scroll_box" then
        local box = TzScrollBox:boxWithWidthHeight(200, 200)
        if attach then gGBL():addChild(box) end
        return box, box
    end
    return attach and gGBL() or nil, nil
end

-- One case: make, place, end it, then call through the dead handle.
local function runCase(className, make, situation, ending)
    local cls = nodeClasses[className]
    local node = cls[make]()
    check(node ~= nil, "made")
    local parent, box = parentFor(situation, ending ~= "orphan tick")
    situations[situation](node, cls)
    if parent then parent:addChild(node, 0, TAG) else node:setTag(TAG) end
    host.step()

    local handle
    if ending == "delete" then
        node:delete()  -- leaves its parent, the action manager and the scheduler
        handle = node
    elseif ending == "collected" then
        node = nil
        collectgarbage()
        collectgarbage()
        host.step()
        -- Collecting the script's handle does not take the object from its parent.
        handle = parent:getChildByTag(TAG)
        check(handle ~= nil, "a collected object still held by its parent lives on")
        check_eq(handle:getTag(), TAG)
        parent:removeChildByTag(TAG, true)
        -- What new made stays the script's until it deletes it, through any handle.
        if make == "new" then tolua.cast(handle, className):delete() end
    else  -- orphan tick: never attached; the orphan check stops it, the pool frees it
        host.step(2)
        if make == "factory" then
            handle = node
        else
            -- The script's own reference keeps it; giving that back ends it.
            check_eq(node:getTag(), TAG, "the script's object outlives the orphan check")
            node:delete()
            handle = node
        end
    end
    host.step(2)
    check_dead(handle, "dead handle")
    if box and ending ~= "orphan tick" then box:removeFromParentAndCleanup(true) end
    host.step(20)  -- runs what the object left behind: the move's end, the timer, the caret
end

local makes = {"new", "new_local", "factory"}
local endings = {"delete", "collected", "orphan tick"}
local situationOrder = {"attached", "moving", "scheduled", "holding_input", "in_scroll_box"}

local function runMatrix(className)
    for _, make in ipairs(makes) do
        for _, ending in ipairs(endings) do
            for _, situation in ipairs(situationOrder) do
                local ok, err = pcall(runCase, className, make, situation, ending)
                if not ok then
                    error(string.format("%s %s / %s / %s: %s", className, make, situation,
                        ending, tostring(err)), 0)
                end
            end
        end
    end
end

-- The first pass makes the singletons and caches that outlive every case.
for name in pairs(nodeClasses) do runMatrix(name) end
host.step(5)

for _, name in ipairs({"TextEx", "TzMaskNode", "TzSciSSorNode"}) do
    test(name .. ": every dead handle is a script error, and nothing is left behind", function()
        local before = host.objects()
        runMatrix(name)
        collectgarbage()
        collectgarbage()
        host.step(5)
        check_eq(host.objects(), before, "engine objects left behind")
    end)
end

test("plain records: a deleted handle is a script error, collected ones free themselves", function()
    for _, make in ipairs({"new", "new_local"}) do
        local url = urlParser[make](urlParser)
        url:delete()
        check_error(function() url:escapeURL("a b") end, INVALID)
        local codec = Base64Ex[make](Base64Ex)
        codec:delete()
        check_error(function() codec:base64Encode("ab", 2) end, INVALID)
    end
    local before = host.objects()
    for _ = 1, 3 do
        local writer, chess, keeper = DataWriter:new_local(), ChesData:new_local(), DataKeeper:new_local()
        local copy = DataWriter:createDW("cmd")
        local made = DataKeeper()
        check(writer and chess and keeper and copy and made)
    end
    collectgarbage()
    collectgarbage()
    host.step()
    check_eq(host.objects(), before, "collected readers are freed")
end)

test("a script's TextEx deleted while attached leaves its parent first", function()
    local t = TextEx:new()
    gGBL():addChild(t)
    t:delete()
    host.step(2)
    check_dead(t, "deleted TextEx")
end)

test("a collected TextEx that was moving finishes its move and goes", function()
    local before = host.objects()
    local t = TextEx:new_local()
    gGBL():addChild(t, 0, TAG)
    t:setText("moving")
    t:moveTo(100, 100, 0.2)
    t = nil
    collectgarbage()
    collectgarbage()
    host.step(15)  -- the move ends and removes the control
    check_eq(gGBL():getChildByTag(TAG), nil)
    collectgarbage()
    host.step()
    check_eq(host.objects(), before)
end)

test("a node or controller never attached is a script error a frame later", function()
    local window = TzWindow:window()
    local controller = TzWindowController:controllerWithWindow(window)
    local node = TzNode:node()
    local animation = getAniNode(9009, 9009)
    check(animation ~= nil and animation:getAnimation() ~= nil)
    host.step(2)
    check_error(function() window:setCloseButtonVisibled(true) end, INVALID)
    check_error(function() controller:luaSetSelectorOnEvent(function() end) end, INVALID)
    check_error(function() node:addChild(TzNode:node()) end, INVALID)
    check_error(function() animation:getAnimation() end, INVALID)
    -- A dead handle passed as an argument arrives as nothing.
    local layer = gGBL()
    local children = layer:getChildren() and layer:getChildren():count() or 0
    layer:addChild(node)
    check_eq(layer:getChildren() and layer:getChildren():count() or 0, children)
end)

test("a dead handle used in a callback is logged with its traceback and the game goes on", function()
    local gone = TzMaskNode:create()
    host.step(2)
    function useDeadHandle() gone:getTag() end
    local timer = TimeNode:createTextTime()
    timer:setLuaCallback("useDeadHandle")
    timer:setTime(0, 0, 0)  -- up at the first tick
    timer:countDown()
    gGBL():addChild(timer)
    host.clear_log()
    host.step(45)
    local log = host.log()
    check(string.find(log, "[LUA ERROR]", 1, true) and string.find(log, INVALID, 1, true),
        "the error is logged: " .. log)
    check(string.find(log, "stack traceback", 1, true), "with its traceback")
    timer:removeFromParentAndCleanup(true)
    host.step()
end)

test("removing a button's animation leaves nothing dangling", function()
    local button = TzButton:create(9009, 9009)
    check(button ~= nil)
    gGBL():addChild(button)
    button:removeAllChildrenWithCleanup(true)
    button:setSelect(true)
    host.step(2)  -- draws the button without its animation
    button:removeFromParentAndCleanup(true)
    host.step()
end)

