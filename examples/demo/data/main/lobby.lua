-- The lobby: the server's open rooms in a list box (a tap picks one), a match against the
-- bot or a watched match of bots in the picked room or a new one of two or four seats, the
-- rules, the update check and the settings menu.

LobbyScreen = {}

local ROW = { Color4B(40, 100, 70, 255), Color4B(34, 90, 62, 255) }
local PICKED = Color4B(90, 150, 90, 255)

local function roomItem(keeper, i, n)
    local item = TzNode:node()
    setSize(item, 360, 40)
    item:setBackgroundColor(ROW[n % 2 + 1])
    Demo.label(item, keeper:getGroupString("rooms", "name", i), 12, 12, 12)
    Demo.label(item, string.format(_LTParser("lobby.players"), keeper:getGroupInt("rooms", "players", i),
        keeper:getGroupInt("rooms", "seats", i)), 150, 12, 11)
    Demo.label(item, _LTParser("lobby." .. keeper:getGroupString("rooms", "state", i)), 270, 12, 11)
    return item
end

function LobbyScreen.show()
    local screen = Demo.newScreen()
    Demo.panel(screen, 0, 0, gWndWidth(), gWndHeight(), Colors.felt)
    Demo.panel(screen, 0, gWndHeight() - 48, gWndWidth(), 48, Colors.bar)
    Demo.label(screen, _LTParser("lobby.title") .. " - " .. Demo.user.name, 16, gWndHeight() - 34, 14)
    Demo.label(screen, string.format("%s %d   %s %d", "Gold", Demo.user.gold, "Exp", Demo.user.exp),
        gWndWidth() - 220, gWndHeight() - 34, 12)

    Demo.label(screen, _LTParser("lobby.rooms"), 24, 390, 14)
    local rooms = TzListBox:boxWithWidthHeight(360, 240)
    rooms:setVisibleVerticalSlider(true)
    setPos(rooms, 24, 140)
    screen:addChild(rooms, 2)
    -- A tap on a row picks that room (a second tap on it lets go): the play buttons then
    -- enter it instead of making a new room.
    local ids = {}   -- room id of each listed row, by index
    local chosen, chosenItem, chosenColour = 0, nil, nil
    local hint = Demo.label(screen, "", 24, 60, 11, Colors.gold)
    local function pick(item, id, colour)
        if chosenItem then chosenItem:setBackgroundColor(chosenColour) end
        chosen, chosenItem, chosenColour = 0, nil, nil
        if item and id then
            chosen, chosenItem, chosenColour = id, item, colour
            item:setBackgroundColor(PICKED)
        end
        hint:setText(chosen > 0 and string.format(_LTParser("lobby.picked"), chosen) or _LTParser("lobby.new"))
    end
    rooms:luaSetSelectorOnItemSelected(function(listTag, itemTag, index)
        local item, id = rooms:getSelectedItem(), ids[index]
        if item and id ~= chosen then pick(item, id, ROW[index % 2 + 1]) else pick(nil) end
    end)
    pick(nil)

    local function play(mode)
        if chosen > 0 then
            Demo.send("roomService.enter", chosen, mode)
        else
            Demo.send("roomService.create", Demo.user.name, mode, Demo.seed or -1, Demo.seats)
        end
    end
    Demo.button(screen, _LTParser("lobby.play"), 24, 84, 176, 40, function() play("bot") end)
    Demo.button(screen, _LTParser("lobby.watch"), 208, 84, 176, 40, function() play("watch") end)
    local seats
    seats = Demo.button(screen, string.format(_LTParser("lobby.seats"), Demo.seats), 396, 84, 120, 40, function()
        Demo.seats = Demo.seats == 2 and 4 or 2
        seats:setTitle(string.format(_LTParser("lobby.seats"), Demo.seats), getDefaultFontName(), getFontSize(12))
    end)
    Demo.button(screen, _LTParser("lobby.rules"), 528, 84, 100, 40, function() RulesWindow.show() end)
    Demo.button(screen, _LTParser("lobby.update"), 640, 84, 136, 40, function() UpdateScreen.show() end)

    -- Rooms whose match is over are not offered.
    Demo.handlers.list = function(reply)
        pick(nil)
        rooms:removeAllItems()
        ids = {}
        local n = 0
        for i = 0, reply:getArraySize("rooms") - 1 do
            if reply:getGroupString("rooms", "state", i) ~= "over" then
                rooms:addItem(roomItem(reply, i, n))
                ids[n] = reply:getGroupInt("rooms", "id", i)
                n = n + 1
            end
        end
    end
    Demo.handlers.enter = function(reply)
        luaLog("demo: entered room " .. reply:getGroupInt("room", "id") .. " as seat " ..
            reply:getGroupInt("", "seat"))
    end
    Demo.handlers.start = function(start) BoardScreen.show(start) end
    Demo.button(screen, _LTParser("lobby.settings"), gWndWidth() - 150, 390, 126, 36, function()
        local menu = menuList:newStringList()
        if not menu then return end
        menu:createMenu(_LTParser("lobby.settings"), 1,
            (Demo.music and _LTParser("menu.musicOff") or _LTParser("menu.musicOn")) .. "_" .. _LTParser("lobby.update"))
        menu:luasetSelector(function(index)
            if index == 0 then Demo.setMusic(not Demo.music) else UpdateScreen.show() end
        end)
    end)

    -- A first look: a tinted cover over everything but the two play buttons, with a line
    -- saying where to tap. The hole over the buttons lets their taps through; the cover
    -- takes every other tap and lifts after 3 s.
    if not Demo.lobbySeen then
        Demo.lobbySeen = true
        local mask = TzMaskNode:create()
        mask:setContentSize(Size(gWndWidth(), gWndHeight()))
        mask:setBackgroundColor(Color4B(0, 0, 0, 150))
        mask:addMaskRect(Rect(20, 80, 368, 48), Color4B(0, 0, 0, 0))
        Demo.label(mask, _LTParser("lobby.firstLook"), 24, 140, 14, Colors.gold)
        screen:addChild(mask, 30)
        Demo.after(3.0, function() mask:removeFromParentAndCleanup(true) end)
    end

    Demo.send("roomService.list")
    if Demo.autoplay then
        -- The tour: the rules window, the update check, then a watched match.
        local rules = RulesWindow.show()
        Demo.after(0.4, function() Demo.shot("0-lobby") end)
        Demo.after(0.5, function()
            RulesWindow.close(rules)
            UpdateScreen.show(function() Demo.after(0.5, function() play("watch") end) end)
        end)
    end
end
