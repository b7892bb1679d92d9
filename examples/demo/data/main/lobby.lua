-- The lobby: the server's rooms in a list box, a match against the bot or a watched match
-- of two bots, the rules and shop pages, the update check and the settings menu.

LobbyScreen = {}

local function roomItem(keeper, i)
    local item = TzNode:node()
    setSize(item, 360, 40)
    item:setBackgroundColor(i % 2 == 0 and Color4B(40, 100, 70, 255) or Color4B(34, 90, 62, 255))
    Demo.label(item, keeper:getGroupString("rooms", "name", i), 12, 12, 12)
    Demo.label(item, string.format(_LTParser("lobby.players"), keeper:getGroupInt("rooms", "players", i),
        keeper:getGroupInt("rooms", "seats", i)), 150, 12, 11)
    Demo.label(item, _LTParser("lobby." .. keeper:getGroupString("rooms", "state", i)), 270, 12, 11)
    item:setTag(keeper:getGroupInt("rooms", "id", i))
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
    local chosen = 0
    rooms:luaSetSelectorOnItemSelected(function(tag) chosen = tag end)

    local function play(mode)
        if chosen > 0 then
            Demo.send("roomService.enter", chosen, mode)
        elseif Demo.seed then
            Demo.send("roomService.create", Demo.user.name, mode, Demo.seed)
        else
            Demo.send("roomService.create", Demo.user.name, mode)
        end
    end
    Demo.button(screen, _LTParser("lobby.play"), 24, 84, 176, 40, function() play("bot") end)
    Demo.button(screen, _LTParser("lobby.watch"), 208, 84, 176, 40, function() play("watch") end)
    Demo.button(screen, _LTParser("lobby.rules"), 420, 84, 110, 40, function() RulesWindow.show() end)
    Demo.button(screen, _LTParser("lobby.update"), 540, 84, 236, 40, function() UpdateScreen.show() end)

    Demo.handlers.list = function(reply)
        rooms:removeAllItems()
        for i = 0, reply:getArraySize("rooms") - 1 do rooms:addItem(roomItem(reply, i)) end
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

    -- A first look: everything but the two play buttons lies under a tinted cover.
    if not Demo.lobbySeen then
        Demo.lobbySeen = true
        local mask = TzMaskNode:create()
        mask:setContentSize(Size(gWndWidth(), gWndHeight()))
        -- Four tinted bands round the buttons (20, 80, 368 x 48) leave them clear.
        local w, h, dim = gWndWidth(), gWndHeight(), Color4B(0, 0, 0, 150)
        mask:addMaskRect(Rect(0, 0, w, 80), dim)
        mask:addMaskRect(Rect(0, 128, w, h - 128), dim)
        mask:addMaskRect(Rect(0, 80, 20, 48), dim)
        mask:addMaskRect(Rect(388, 80, w - 388, 48), dim)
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
