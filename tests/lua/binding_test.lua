-- The binding conventions: argument checks, error texts, overloads, value types,
-- collected copies and script handlers.

test("an instance function on a null object names itself", function()
    check_error(function() TzNode.setTag(nil, 3) end, "invalid 'self' in function 'setTag'")
    check_error(function() TzNode.getPosition(nil) end, "invalid 'self' in function 'getPosition'")
end)

test("an extra argument fails like a missing one", function()
    local node = TzNode:node()
    check_error(function() node:setTag(1, 2) end, "error in function 'setTag'.")
    check_error(function() node:setTag() end, "error in function 'setTag'.")
    check_error(function() node:setTag("x") end, "error in function 'setTag'.")
    node:setTag(7.9)
    check_eq(node:getTag(), 7, "numbers convert to integers")
end)

test("overloads are tried from the last registered back to the first", function()
    local node = TzNode:node()
    node:setPosition(Point(3, 4))      -- fits the later overload
    check_eq(node:getPosition().x, 3)
    node:setPosition(10, 20)           -- fits only the earlier one
    local p = node:getPosition()
    check_eq(p.x, 10)
    check_eq(p.y, 20)
    check_error(function() node:setPosition("a", "b") end, "error in function 'setPosition'.")
end)

test("the engine's value types are built and read from scripts", function()
    local p = Point(1.5, -2)
    check_eq(p.x, 1.5)
    check_eq(p.y, -2)
    local s = Size(800, 480)
    check_eq(s.width * s.height, 384000)
    local r = Rect(1, 2, 3, 4)
    check_eq(r.origin.y + r.size.width, 5)
    local c = Color4B(1, 2, 3, 4)
    c.a = 255
    check_eq(c.r + c.g + c.b + c.a, 261)
    check_error(function() c.r = "red" end, "invalid type in variable assignment.")
    check(Point:new_local(2, 3).y == 3)
    local held = Size:new(1, 1)
    check(held ~= nil)
    tolua.takeownership(held)  -- Size has no delete: the collector frees what new made
end)

test("copies returned by value are collected by the script engine", function()
    -- releaseownership answers whether the collector owned the object (and takes it back
    -- from the collector, so it is handed back with takeownership).
    local function collected(object)
        local owned = tolua.releaseownership(object)
        if owned then tolua.takeownership(object) end
        return owned
    end
    local c = colorRed()
    check(collected(c), "the colour is registered for collection")
    check_eq(c.r, 255)
    local node = TzNode:node()
    check(collected(node:getContentSize()), "sizes are collected copies")
    check(not collected(node), "nodes belong to the engine, not to the collector")
    for i = 1, 20000 do colorGray() end
    collectgarbage("collect")
end)

test("the engine's array is read by count and index", function()
    local parent = TzNode:node()
    for tag = 1, 3 do
        local child = TzNode:node()
        parent:addChild(child, 0, tag * 10)
    end
    local children = parent:getChildren()
    check_eq(children:count(), 3)
    local second = tolua.cast(children:objectAtIndex(1), "TzNode")
    check_eq(second:getTag(), 20)
    check_eq(children:objectAtIndex(3), nil)
end)

test("a replaced script handler is released", function()
    local before = host.handlers()
    LuaData:getSingleton():luaSetSelectorOnRecvData(function() end, 5)
    check_eq(host.handlers(), before + 1)
    LuaData:getSingleton():luaSetSelectorOnRecvData(function() end, 5)
    check_eq(host.handlers(), before + 1, "the first handler went when the second came")
    LuaData:purgeSingleton()
    check_eq(host.handlers(), before, "purging releases the rest")
    check_error(function() LuaData:getSingleton():luaSetSelectorOnRecvData("f", 1) end,
        "error in function 'luaSetSelectorOnRecvData'.")
end)

test("the type names are registered", function()
    local reg = debug.getregistry()
    for _, name in ipairs({"TzString", "TzEngine::TzString", "xmlNodePtr", "LUA_FUNCTION",
            "SEL_CallFuncN", "GameScene", "TzRole", "TzAnimation", "TzDataTransStream",
            "TzZipDelegate", "TzHttpClientDelegate", "TzMessageCenterDelegate", "Point",
            "Size", "Rect", "Color4B", "engine::Color4B", "engine::Size", "Ref", "Layer",
            "Scene", "Array", "TypedArray<TzNode>", "TypedArray<TzWindowController>"}) do
        check(type(reg[name]) == "table", "type " .. name)
    end
end)

test("TypeCast gives a node back as its real class", function()
    local layer = gGBL()
    local button = TzButton:button(0)
    layer:addChild(button, 0, 4321)
    local cast = TypeCast:toButton(layer:getChildByTag(4321))
    check(cast.setTitle ~= nil)
    check_eq(cast, button)
    check_eq(TypeCast:toLabel(nil), nil)
    button:removeFromParentAndCleanup(true)
end)

test("names are looked up on an object as tolua++ looks them up", function()
    local label = TzLabel:labelWithStringFont("a", "DejaVu Sans", 12)
    label:setTag(5)                                -- declared by a base class
    check_eq(label:getTag(), 5)
    check_eq(label.noSuchName, nil)
    check_eq(label["1"], nil)
    label.setTag = function() return "own" end     -- the object's own field comes first
    check_eq(label:setTag(), "own")
    check_eq(TzLabel:labelWithStringFont("b", "DejaVu Sans", 12):setTag(3), nil)
    local p = Point(1, 2)                          -- fields are read through their getters
    check_eq(p.x + p.y, 3)
end)

test("an object passes for its base classes every time, and for nothing else", function()
    local label = TzLabel:labelWithStringFont("a", "DejaVu Sans", 12)
    for i = 1, 3 do
        TzNode.setTag(label, i)
        check_eq(TzNode.getTag(label), i)
    end
    local node = TzNode:node()
    for _ = 1, 2 do
        check_error(function() TzLabel.setText(node, "x") end, "error in function 'setText'.")
        check_error(function() TzNode.setTag(Point(1, 2), 1) end, "error in function 'setTag'.")
    end
end)
