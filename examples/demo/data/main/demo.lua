-- What the sample's screens share: settings from the environment, small builders, sounds,
-- the server conversation and the switch between screens. The conversation itself is
-- docs/demo-protocol.md; the screens are login.lua, lobby.lua, update.lua and board.lua.

local function setting(name, default)
    local value = os.getenv(name)
    if value == nil or value == "" then return default end
    return value
end

Demo = {
    host = setting("TZ_DEMO_HOST", "127.0.0.1"),
    port = tonumber(setting("TZ_DEMO_PORT", "7000")),
    updateUrl = setting("TZ_DEMO_UPDATE_URL", nil),   -- the update package, over HTTP
    updateSha256 = setting("TZ_DEMO_UPDATE_SHA256", nil),   -- its digest, as a server gives it
    -- Autoplay (a headless run): "1" logs in as this name, watches two bots play one match
    -- of this seed, writes screenshots into the folder, prints the summary and quits;
    -- "lobby" only logs in and stays in the lobby (a still screen to measure).
    autoplay = setting("TZ_DEMO_AUTOPLAY", "0") == "1",
    autoLogin = setting("TZ_DEMO_AUTOPLAY", "0") ~= "0",
    autoName = setting("TZ_DEMO_NAME", "watcher"),
    autoPassword = setting("TZ_DEMO_PASSWORD", ""),
    seed = tonumber(setting("TZ_DEMO_SEED", "")),
    seats = setting("TZ_DEMO_SEATS", "2") == "4" and 4 or 2,   -- the rooms the lobby makes
    shots = setting("TZ_DEMO_SHOTS", nil),
    user = { name = "", gold = 0, exp = 0, level = 1 },
    music = true,
}

SCREEN_TAG = 500

Colors = {
    ink = Color4B(240, 230, 200, 255),
    dark = Color4B(18, 40, 28, 255),
    felt = Color4B(28, 84, 56, 255),
    bar = Color4B(18, 40, 28, 230),
    gold = Color4B(250, 210, 80, 255),
    win = Color4B(110, 220, 120, 255),
    lose = Color4B(240, 90, 80, 255),
    banner = Color4B(10, 20, 14, 225),
    -- The board piece's colours 1 to 4, one a seat: red, blue, green, yellow.
    seat = { Color4B(240, 96, 84, 255), Color4B(110, 150, 250, 255), Color4B(90, 200, 110, 255),
        Color4B(245, 195, 60, 255) },
}

function Demo.label(parent, text, x, y, size, colour)
    local label = TzLabel:labelWithStringFont(text, getDefaultFontName(), getFontSize(size or 12))
    if not label then return nil end
    label:setColor(colour or Colors.ink)
    setPos(label, x, y)
    parent:addChild(label, 5)
    return label
end

function Demo.panel(parent, x, y, w, h, colour, tag, z)
    local node = TzNode:node()
    setSize(node, w, h)
    setPos(node, x, y)
    node:setBackgroundColor(colour)
    parent:addChild(node, z or 0, tag or 0)
    return node
end

-- A label centred on x.
function Demo.centred(parent, text, x, y, size, colour)
    local label = Demo.label(parent, text, x, y, size, colour)
    if label then setPos(label, x - label:getContentSize().width / 2, y) end
    return label
end

-- A label no wider than maxWidth: the size steps down until the text fits (down to 7).
function Demo.fitted(parent, text, x, y, size, colour, maxWidth)
    local label = Demo.label(parent, text, x, y, size, colour)
    while label and size > 7 and label:getContentSize().width > maxWidth do
        label:removeFromParentAndCleanup(true)
        size = size - 1
        label = Demo.label(parent, text, x, y, size, colour)
    end
    return label
end

-- A table of labels: rows[i] is a list of {text, colour}; row i sits dy below row i - 1.
-- Each column starts where the widest text of the one before ends, plus gap, so that no
-- two texts meet whatever the fonts measure. The table is centred in the span from x on;
-- returns its left edge.
function Demo.columns(parent, rows, x, span, y, dy, gap, size)
    local labels, widths = {}, {}
    for i, row in ipairs(rows) do
        labels[i] = {}
        for j, cell in ipairs(row) do
            local label = Demo.label(parent, cell[1], 0, y - dy * (i - 1), size, cell[2])
            labels[i][j] = label
            if label then widths[j] = math.max(widths[j] or 0, label:getContentSize().width) end
        end
    end
    local total = -gap
    for j = 1, #widths do total = total + widths[j] + gap end
    local first = x + math.max(0, (span - total) / 2)
    local left = first
    for j = 1, #widths do
        for i = 1, #rows do
            if labels[i][j] then setPos(labels[i][j], left, y - dy * (i - 1)) end
        end
        left = left + widths[j] + gap
    end
    return first
end

-- A short message over the top of the screen that goes by itself: refusals, time-outs.
local BANNER_TAG, banners = 7700, 0
function Demo.banner(text, seconds)
    local layer = gGTL()
    layer:removeChildByTag(BANNER_TAG, true)
    -- Over the line under the board's plates (whose turn), which it hides while it shows.
    local banner = Demo.panel(layer, 150, gWndHeight() - 106, 500, 40, Colors.banner, BANNER_TAG, 30)
    Demo.centred(banner, text, 250, 12, 12, Colors.gold)
    luaLog("demo: banner " .. text)
    banners = banners + 1
    local this = banners
    Demo.after(seconds or 2.5, function()
        if this == banners then layer:removeChildByTag(BANNER_TAG, true) end
    end)
end

-- A skinned text button; the handler gets the button's tag.
function Demo.button(parent, text, x, y, w, h, handler, tag)
    local button = TzButton:button(EnumBtnType9Atlas)
    if not button then return nil end
    button:setContentSize(Size(w, h))
    button:setTitle(text, getDefaultFontName(), getFontSize(12))
    button:setMusicPath("btn.mp3")
    setPos(button, x, y)
    button:luaSetSelectorOnClicked(handler)
    parent:addChild(button, 5, tag or 0)
    return button
end

function Demo.sound(name)
    TzAudioProcssor:getSingleton():playEffectMusic(name)
end

function Demo.setMusic(on)
    Demo.music = on
    local audio = TzAudioProcssor:getSingleton()
    audio:setBackGroundMusicEnable(on)
    if on then audio:playBackgroundMusic("bgm.wav") else audio:stopBackgroundMusic() end
end

-- A screenshot of this frame into the autoplay's folder.
function Demo.shot(name)
    if Demo.shots and host and host.screenshot then
        host.screenshot(Demo.shots .. "/" .. name .. ".png")
        luaLog("demo: screenshot " .. name)
    end
end

-- Replaces the current screen with a new, empty one on the middle layer.
function Demo.newScreen()
    local layer = gGML()
    layer:removeChildByTag(SCREEN_TAG, true)
    gGTL():removeAllChildrenWithCleanup(true)
    local screen = TzNode:node()
    setSize(screen, gWndWidth(), gWndHeight())
    layer:addChild(screen, 0, SCREEN_TAG)
    Demo.handlers = {}
    Demo.dropWaits()
    return screen
end

-- A tip window over everything: a title and a text, one OK button.
function Demo.tip(text, title)
    local tip = TipWindow:create()
    if not tip then return end
    tip:setIcon("img/icon/user.png")
    tip:setName(title or _LTParser("login.title"))
    tip:setTip(text)
    tip:addBtn(_LTParser("str00003"), true)
    setPos(tip, (gWndWidth() - 240) / 2, (gWndHeight() - 220) / 2)
    gGTL():addChild(tip, 20)
    tip:show()
    Demo.sound("openWindow.mp3")
    luaLog("demo: tip " .. text)
end

-- The server conversation. Every command goes to one global function that hands a copy
-- of the message (the dispatcher lets go of its reader at the next message) to the
-- current screen's handler for it.
local COMMANDS = {
    ["loginServiceImpl.login"] = "login", ["roomService.list"] = "list",
    ["roomService.enter"] = "enter", ["roomService.create"] = "enter",
    ["roomService.leave"] = "leave", ["PKService.start"] = "start",
    ["PKService.result"] = "result",
}
Demo.handlers = {}

function Demo.connect()
    if Demo.connected then return end
    local bm = BusinessMsg:getSingleton()
    for command, kind in pairs(COMMANDS) do
        local name = "gDemoOn_" .. kind
        _G[name] = function()
            local reader = bm:getData()
            if not reader then return end
            local keeper = DataKeeper:new_local(reader)
            if keeper:isMember("error") then return end
            local handler = Demo.handlers[kind]
            if handler then handler(keeper) end
        end
        bm:luaRCMD(command, name)
    end
    bm:connect(Demo.host, Demo.port)
    Demo.connected = true
    luaLog("demo: connecting to " .. Demo.host .. ":" .. Demo.port)
end

function Demo.send(command, ...)
    local writer = DataWriter(command)
    for _, value in ipairs({ ... }) do
        if type(value) == "number" then writer:addInt(value) else writer:addStr(tostring(value)) end
    end
    writer:send(false)
end

-- A screen's error handler that returns true has shown the error itself (the board shows
-- a banner); otherwise a tip window says it.
function gErrorCodeRecall()
    local code = BusinessMsg:getSingleton():getErrorCode()
    luaLog("demo: server error " .. code)
    if Demo.handlers.error and Demo.handlers.error(code) then return end
    Demo.tip(_LTParser("tip" .. code))
end

function gDisConnect()
    Demo.connected = false
    Demo.tip(_LTParser("login.lost"))
end

function srvReturnCall() end

-- Runs fn once after `seconds` of the director's clock: an invisible ActionNode fades in by
-- one step and calls back. Waits belong to the screen: a new screen drops them.
local waits, lastWait = {}, 0

function Demo.after(seconds, fn)
    local node = ActionNode:crateFadeNode()
    if not node then return end
    setSize(node, 0, 0)
    node:setBackgroundColor(Color4B(0, 0, 0, 0))
    node:setTime(seconds)
    node:setARegion(0, 15)
    node:fadeIn()
    node:setEndLuaRecall("gDemoWaitOver")
    lastWait = lastWait % 1000 + 1
    waits[lastWait] = fn
    Demo.ticker:addChild(node, 0, lastWait)
    node:startFadeTime()
end

function gDemoWaitOver()
    local node = ActionNode:getCurActionNode()
    if not node then return end
    local fn = waits[node:getTag()]
    waits[node:getTag()] = nil
    node:removeFromParentAndCleanup(true)
    if fn then fn() end
end

function Demo.dropWaits()
    waits = {}
    Demo.ticker:removeAllChildrenWithCleanup(true)
end

-- The game leaving and coming back (engine.onBackground / onForeground, after the music
-- stopped or plays again). The match clock stands still meanwhile, as the engine's clock
-- does; a connection the server dropped while the game was away is made again on return.
function Demo.watchAppState()
    local away
    engine.onBackground(function()
        away = os.time()
        luaLog("demo: in the background")
    end)
    engine.onForeground(function()
        luaLog("demo: back after " .. os.difftime(os.time(), away or os.time()) .. " s")
        if Demo.host and Demo.connected == false then Demo.connect() end
    end)
end

function gSetAndroid()
    Demo.watchAppState()
    Demo.setMusic(true)
    Demo.ticker = TzNode:node()
    setSize(Demo.ticker, 0, 0)
    gGBL():addChild(Demo.ticker, 0, 99)
    LoginScreen.show()
end
