-- Pairs: a title screen, a board of four cards to turn over in pairs against a 20 second
-- count-down, and a result with the best score kept between runs. docs/first-game.md
-- builds it step by step.

local FONT = getDefaultFontName()
local WHITE = Color4B(255, 255, 255, 255)
local BACK = Color4B(70, 90, 160, 255)
local FACES = {Color4B(220, 60, 60, 255), Color4B(240, 200, 40, 255)}
local SECONDS = 20

local screen  -- the node of the screen shown, under the top layer

-- Replaces the screen with a new, empty one.
local function newScreen()
    if screen then screen:removeFromParentAndCleanup(true) end
    screen = TzNode:node()
    gGTL():addChild(screen)
    return screen
end

local function label(text, x, y, size)
    local l = TzLabel:labelWithStringFont(text, FONT, getFontSize(size or 14))
    l:setColor(WHITE)
    l:setAnchorPoint(Point(0.5, 0.5))
    setPos(l, x, y)
    screen:addChild(l)
    return l
end

-- A plain coloured button, centred on (x, y).
local function button(text, x, y, onClick)
    local b = TzButton:button(0)
    b:setTitle(text, FONT, getFontSize(14))
    b:setContentSize(Size(160, 44))  -- after the title, which sizes the button to itself
    b:setBackgroundColor(Color4B(50, 130, 80, 255))
    b:setAnchorPoint(Point(0.5, 0.5))
    setPos(b, x, y)
    b:luaSetSelectorOnClicked(onClick)
    screen:addChild(b)
    return b
end

local showTitle, showBoard, showResult

-- The card flip: squeeze the card to nothing, change its colour, open it out again.
local function flip(card, colour, onDone)
    engine.sequence(card, {
        {0.15, {scaleX = 0}, {ease = "inQuad", onDone = function() card:setBackgroundColor(colour) end}},
        {0.15, {scaleX = 1}, {ease = "outQuad"}},
    }, {onDone = onDone})
end

function showBoard()
    newScreen()
    -- Two pairs in an order of chance (the same in every headless run of one --seed).
    local faces = {1, 1, 2, 2}
    for i = #faces, 2, -1 do
        local j = math.random(i)
        faces[i], faces[j] = faces[j], faces[i]
    end
    luaLog("first-game: board " .. table.concat(faces, " "))
    local open, found, busy, started = nil, 0, false, nil
    local clock = TimeNode:createTextTime(FONT, getFontSize(14))
    local timeLabel = label(_LTParser("time"), 330, 420)
    setPos(clock, 430, 410)
    screen:addChild(clock)
    for i, face in ipairs(faces) do
        local card = TzButton:button(0)
        card:setContentSize(Size(100, 140))
        card:setAnchorPoint(Point(0.5, 0.5))
        card:setBackgroundColor(BACK)
        setPos(card, 160 + (i - 1) * 160, 220)
        card:setTag(i)
        local matched = false
        card:luaSetSelectorOnClicked(function()
            if busy or matched or open == card then return end
            flip(card, FACES[face], function()
                if not open then
                    open = {card = card, face = face, match = function() matched = true end}
                    return
                end
                if open.face == face then
                    matched = true
                    open.match()
                    open = nil
                    found = found + 1
                    if found == 2 then showResult(true, SECONDS - (os.time() - started)) end
                    return
                end
                -- No pair: both turn back after half a second (a one-shot timer).
                busy = true
                local other = open.card
                open = nil
                local wait
                wait = engine.schedule(function()
                    wait:cancel()
                    flip(card, BACK)
                    flip(other, BACK, function() busy = false end)
                end, 0.5, screen)
            end)
        end)
        screen:addChild(card)
    end
    -- The count-down calls the global below when the time is up.
    gTimeUp = function() showResult(false, 0) end
    clock:setLuaCallback("gTimeUp")
    clock:setTime(SECONDS, 0, 0)
    clock:countDown()
    started = os.time()
end

function showResult(won, secondsLeft)
    newScreen()
    local score = secondsLeft * 10
    local best = math.max(score, engine.save.get("best", 0))
    engine.save.set("best", best)
    local headline = label(_LTParser(won and "won" or "lost"), 400, 330, 20)
    headline:setScale(0)
    engine.tween(headline, 0.4, {scale = 1}, {ease = "outBack"})
    label(_LTParser("score") .. ": " .. score .. "   " .. _LTParser("best") .. ": " .. best, 400, 260)
    button(_LTParser("again"), 400, 170, showTitle)
    luaLog("first-game: " .. (won and "won" or "lost") .. ", score " .. score .. ", best " .. best)
end

function showTitle()
    newScreen()
    label(_LTParser("title"), 400, 340, 24)
    button(_LTParser("start"), 400, 240, showBoard)
    button(_LTParser("language"), 400, 170, function()
        -- Switch, remember the choice, and build the screen again in the new words.
        local french = engine.languageFile() ~= "data/lang/fr.txt"
        engine.loadLanguage(french and "data/lang/fr.txt" or nil)
        engine.save.set("language", french and "fr" or "en")
        showTitle()
    end)
    luaLog("first-game: title in " .. engine.languageFile())
end

function gSetAndroid()
    if engine.save.get("language") == "fr" then engine.loadLanguage("data/lang/fr.txt") end
    showTitle()
end
