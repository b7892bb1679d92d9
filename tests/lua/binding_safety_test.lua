-- What a script holds stays valid, and what it passes in cannot break native code: fields of
-- value types are copies, casts are checked, extreme numbers arrive clamped.

-- One owner of each class that has fields; a class of the API that gains fields needs one
-- here (the sweep below fails without it).
local owners = {
    Point = function() return Point(1.5, -2) end,
    Size = function() return Size(800, 480) end,
    Rect = function() return Rect(1, 2, 3, 4) end,
    Color4B = function() return Color4B(1, 2, 3, 4) end,
    ChesData = function() return ChesData() end,
    UserResult = function() return DataKeeper():getResultData(0) end,
    DownLoadInfo = function() return TzHttpProcessor:getSingleton():getDownLoadInfo() end,
    unZipInfo = function() return TzUnZipProcessor:getSingleton():getUnZipInfo() end,
}

-- The field names of a class (tolua++ keeps their getters in the class's ".get" table),
-- without the read-only "__Base__" views of an object as its base.
local function fieldsOf(class)
    local names = {}
    for name in pairs(rawget(class, ".get") or {}) do
        if not name:match("^__") then names[#names + 1] = name end
    end
    table.sort(names)
    return names
end

-- A text describing a value read from a field, reading every field of a value type in turn
-- (and a text's characters): it touches all the memory the value refers to.
local function describe(value)
    if type(value) ~= "userdata" then return tostring(value) end
    local parts = {}
    for _, name in ipairs(fieldsOf(getmetatable(value))) do
        parts[#parts + 1] = name .. "=" .. describe(value[name])
    end
    if value.getData then parts[#parts + 1] = "text=" .. value:getData() end
    return "{" .. table.concat(parts, ",") .. "}"
end

local function collectEverything()
    -- Fresh objects of every kind, so freed memory is handed out again before the check.
    for _ = 1, 50 do
        for _, make in pairs(owners) do make() end
    end
    collectgarbage("collect")
    collectgarbage("collect")
end

test("every field of every class stays valid once its owner is collected", function()
    local swept = 0
    for name, class in pairs(_G) do
        if type(class) == "table" and #fieldsOf(class) > 0 then
            local make = owners[name]
            check(make ~= nil, "class " .. name .. " has fields but no owner in this test")
            for _, field in ipairs(fieldsOf(class)) do
                local owner = make()
                local value = owner[field]
                local before = describe(value)
                owner = nil
                collectEverything()
                check_eq(describe(value), before, name .. "." .. field)
                if type(value) == "userdata" then
                    -- Writing the copy's own fields writes only the copy.
                    for _, inner in ipairs(fieldsOf(getmetatable(value))) do
                        value[inner] = value[inner]
                    end
                end
                swept = swept + 1
            end
        end
    end
    check(swept >= 20, "only " .. swept .. " fields swept")
end)

test("a field read is a copy; assigning the field writes the owner", function()
    local r = Rect(1, 2, 3, 4)
    local origin = r.origin
    origin.x = 100
    check_eq(r.origin.x, 1, "the copy is the script's")
    r.origin = Point(5, 6)
    check_eq(r.origin.x + r.origin.y, 11)
    check_eq(origin.x, 100)
    local file = TzHttpProcessor:getSingleton():getDownLoadInfo().usrlFile
    collectgarbage("collect")
    check_eq(file:getData(), "")
end)

test("a cast to a class the node is not of gives nil", function()
    local picture = host.data_dir() .. "/data/ani/wait.png"
    local plain = TzNode:node()
    local button = TzButton:button()
    local casts = {
        {"toButton", button}, {"toLabel", TzLabel:labelWithStringFont("x", "DejaVu Sans", 12)},
        {"toImage", TzImage:createImage(picture)}, {"toEdit", TzEdit:edit()},
        {"toChess", chess:createChess(0, 0)}, {"toTimeNode", TimeNode:createTextTime()},
        {"toNunNode", NunNode:create()}, {"toMaskNode", TzMaskNode:create()},
        {"toTextEx", TextEx:createTextEx(100, 12, "DejaVu Sans")},
        {"toTextBox", createTextBoxWithParser(100, 60)},
        {"toSingleFrameAni", SingleFrameAni:create("data/ani/wait.png")},
    }
    for _, case in ipairs(casts) do
        local cast, object = case[1], case[2]
        check(object ~= nil, cast .. ": no object to cast")
        check(TypeCast[cast](TypeCast, object) == object, cast .. " of its own class")
        check_eq(TypeCast[cast](TypeCast, plain), nil, cast .. " of a plain node")
        check_eq(TypeCast[cast](TypeCast, nil), nil, cast .. " of nil")
    end
    check_eq(TypeCast:toButton(casts[2][2]), nil, "a label is no button")
    check(TypeCast:toImage(casts[11][2]) == casts[11][2], "an animation is an image")
    check_error(function() TypeCast:toButton(plain):setTitle("x") end, "attempt to index")
end)

test("extreme script numbers arrive as the nearest value native code can take", function()
    local node = TzNode:node()
    for _, case in ipairs({{2^63, 2147483647}, {-2^63, -2147483648}, {1/0, 2147483647},
                           {-1/0, -2147483648}, {0/0, 0}, {1e300, 2147483647}, {-7.9, -7}}) do
        node:setTag(case[1])
        check_eq(node:getTag(), case[2], tostring(case[1]))
    end
    local c = Color4B(300, -5, 0/0, 1e9)
    check_eq(c.r .. "," .. c.g .. "," .. c.b .. "," .. c.a, "255,0,0,255")
    local info = TzHttpProcessor:getSingleton():getDownLoadInfo()
    info.total = 2^40
    check_eq(info.total, 2147483647)
end)

test("sums of extreme script numbers stay in range", function()
    local time = TimeNode:createTextTime()
    time:setTimeFromat(0)
    time:setTime(1e9, 1e9, 1e9)   -- seconds + 60 minutes + 3600 hours: far beyond an int
    check_eq(TypeCast:toLabel(time:getChildByTag(100)):getText(), "2147483647")
    time:setTime(-1e9, 0, 0)
    check_eq(TypeCast:toLabel(time:getChildByTag(100)):getText(), "0", "a time below 0 is up")

    local piece = chess:createChess(0, 0)
    gGBL():addChild(piece)
    check_eq(piece:getEffectIndex(1e9, 6, 1e9), 2147483647)
    check_eq(piece:getEffectIndex(-1e9, 2, 0), -2147483648)
    chess:setUserCurColor(2^31 - 1)
    chess:setUserCurOrder(2)
    piece:setChessData(7 * 3 + 1, false)   -- a piece of seat 4
    local colour = piece:getChessColor()
    check(colour >= 1 and colour <= 4, "colour " .. colour)
    chess:setSuit(4, 1e9)
    piece:setLev(2^31 - 1, false)
    piece:showFire()                       -- its animation index sums suit, colour and level
    chess:setUserCurColor(1)
    chess:setUserCurOrder(1)
    chess:setSuit(4, 1)
    piece:removeFromParentAndCleanup(true)
end)
