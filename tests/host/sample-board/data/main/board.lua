-- The sample game's start: an army-chess board of 12 x 5 posts with face-down pieces on
-- both halves, built from plain toolkit nodes on the root scene's layers.

local COLUMNS, ROWS = 12, 5
local CELL, GAP = 52, 6
local RED, BLUE = Color4B(196, 48, 40, 255), Color4B(40, 72, 196, 255)

local function box(parent, x, y, w, h, color, tag, z)
    local node = TzNode:node()
    setSize(node, w, h)
    setPos(node, x, y)
    node:setBackgroundColor(color)
    parent:addChild(node, z or 0, tag or 0)
    return node
end

local function buildBoard()
    local bottom, middle = gGBL(), gGML()
    box(bottom, 0, 0, gWndWidth(), gWndHeight(), Color4B(28, 84, 56, 255), 100)
    box(bottom, 0, gWndHeight() - 40, gWndWidth(), 40, Color4B(18, 40, 28, 255), 101)

    local width = COLUMNS * CELL + (COLUMNS - 1) * GAP
    local height = ROWS * CELL + (ROWS - 1) * GAP
    local left, top = (gWndWidth() - width) / 2, (gWndHeight() - 40 - height) / 2
    local board = box(middle, left - 12, top - 12, width + 24, height + 24,
        Color4B(222, 196, 140, 255), 200)

    local pieces = 0
    for column = 0, COLUMNS - 1 do
        for row = 0, ROWS - 1 do
            local x, y = 12 + column * (CELL + GAP), 12 + row * (CELL + GAP)
            local tag = column * ROWS + row
            box(board, x, y, CELL, CELL, Color4B(200, 170, 110, 255), 1000 + tag)
            -- The two camps in the middle of each half start empty.
            local camp = (row == 1 or row == 3) and (column == 1 or column == 3 or
                column == 8 or column == 10) or (row == 2 and (column == 2 or column == 9))
            if column ~= 5 and column ~= 6 and not camp then
                -- Pieces lie above every post, so one can travel across the board.
                box(board, x + 4, y + 4, CELL - 8, CELL - 8, column < 6 and RED or BLUE,
                    2000 + tag, 1)
                pieces = pieces + 1
            end
        end
    end
    return board, pieces
end

-- The red piece of each row, front to back, that the Move button sends into the middle.
local nextRow = 0

local function moveNextPiece()
    if nextRow >= ROWS then return end
    local piece = uiByStrAPare("200_" .. (2000 + 4 * ROWS + nextRow), gGML())
    nextRow = nextRow + 1
    if piece then
        local p = getPos(piece)
        moveTo(piece, p.x + CELL + GAP, p.y, 0.5)
        luaLog("demo: piece " .. nextRow .. " moves")
    end
end

local function buildTitleBar()
    local top = gGTL()
    local title = TzLabel:labelWithStringFont(_LTParser("demo.title"), getDefaultFontName(),
        getFontSize(14))
    if title then
        title:setColor(Color4B(240, 230, 200, 255))
        setPos(title, 16, gWndHeight() - 32)
        top:addChild(title)
    end
    local move = TzButton:button(EnumBtnType9Atlas)
    if move then
        move:setContentSize(Size(120, 32))
        move:setTitle(_LTParser("demo.move"), getDefaultFontName(), getFontSize(12))
        setPos(move, gWndWidth() - 136, gWndHeight() - 36)
        move:luaSetSelectorOnClicked(moveNextPiece)
        top:addChild(move, 0, 300)
    end
    -- A name field: a tap gives it the input method and asks for the keyboard.
    local name = TzEdit:editWithFont(getDefaultFontName(), getFontSize(12))
    if name then
        name:setContentSize(Size(200, 28))
        name:setBottomColor(Color4B(240, 230, 200, 255))
        name:setFontColor(Color4B(18, 40, 28, 255))
        name:setPlaceHolder(_LTParser("demo.name"))
        name:setMaxCharCount(16)
        name:luaSetSelectorOnInsertText(function(tag, length, text)
            luaLog("demo: typed " .. text)
        end)
        setPos(name, 440, gWndHeight() - 34)
        top:addChild(name, 0, 301)
    end
end

function gSetAndroid()
    TzAudioProcssor:getSingleton():playBackgroundMusic("bgm.wav")
    local board, pieces = buildBoard()
    buildTitleBar()
    luaLog(_LTParser("demo.title"))
    luaLog(string.format(_LTParser("demo.ready"), pieces))
    -- One piece slides forward at once to show the frame loop and actions at work.
    moveNextPiece()
end
