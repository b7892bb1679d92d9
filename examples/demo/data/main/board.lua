-- The match: a 4 x 8 board of 74-point cells with one `chess` piece on each, the players'
-- names, gold and the move timer above it, a menu and a leave button below. The server
-- decides everything; each "PKService.result" envelope is read by a DataKeeper and played
-- on the pieces. In autoplay two bots play and each "auto" move is asked for once the last
-- one's animations are over.

BoardScreen = {}

local ROWS, COLUMNS, CELL = 4, 8, 74
local LEFT, BOTTOM = (800 - COLUMNS * CELL) / 2, 62
local BOX_TAG, SELECT_TAG = 3000, 3100

-- Seconds the pieces take to play each kind of move, before autoplay asks for the next.
local SETTLE = { open = 0.8, move = 1.2, capture = 1.6, fire = 2.8, ["end"] = 0.2 }

local match      -- the running match: see BoardScreen.show

local function cellOrigin(pos)
    local row, column = math.floor((pos - 1) / COLUMNS), (pos - 1) % COLUMNS
    return LEFT + column * CELL, BOTTOM + (ROWS - 1 - row) * CELL
end

local function kindOf(data) return (data - 1) % 7 + 1 end
local function seatOf(data) return math.floor((data - 1) / 7) + 1 end

local function showBox(pos, level)
    if match.box == pos then return end
    if match.box > 0 then match.board:removeChildByTag(BOX_TAG, true) end
    match.box = pos
    if pos <= 0 then return end
    local box = SingleFrameAni:create("img/box/box" .. level .. ".png")
    if not box then return end
    local x, y = cellOrigin(pos)
    setPos(box, x + 11, y + 11)
    match.board:addChild(box, 1, BOX_TAG)
    box:actionTaB()
end

local function floatText(text, pos)
    local label = actionLabel:createActionText(text, getDefaultFontName(), getFontSize(14))
    if not label then return end
    label:setColor(Colors.gold)
    local x, y = cellOrigin(pos)
    setPos(label, x + 10, y + CELL - 10)
    match.board:addChild(label, 20)
    label:showActionUp()
end

local function select(pos)
    local board = match.board
    if match.selected then
        board:removeChildByTag(SELECT_TAG, true)
        match.pieces[match.selected]:showRadarFade(false)
    end
    match.selected = pos
    if not pos then return end
    local frame = TzImage:createImageEx("img/board/select.png")
    if frame then
        local x, y = cellOrigin(pos)
        setPos(frame, x, y)
        board:addChild(frame, 3, SELECT_TAG)
    end
    match.pieces[pos]:showRadarFade(true)
end

local function updateSeats(keeper)
    for i = 0, keeper:getArraySize("seats") - 1 do
        local seat = keeper:getGroupInt("seats", "seat", i)
        local numbers = match.gold[seat]
        if numbers then numbers:setNum(keeper:getGroupInt("seats", "gold", i)) end
    end
end

local function setTurn(seat, seconds)
    match.turn = seat
    match.timer:setTime(seconds, 0, 0)
    match.timer:countDown()
    local name = match.names[seat] or ""
    match.turnLabel:setText(seat == match.seat and not match.watching and _LTParser("board.yourTurn")
        or string.format(_LTParser("board.theirTurn"), name))
end

-- Plays one move on the pieces.
local function playMove(keeper, action)
    local pieces = match.pieces
    local cmd = keeper:getCmd()
    if cmd == 1 then
        local pos = keeper:getOpenPos()
        pieces[pos]:open(keeper:getOpendata(), false)
        Demo.sound("openWindow.mp3")
    elseif cmd == 2 then
        local from, to, after = keeper:getMoveBeginPos(), keeper:getMoveEndPos(), keeper:getEndPosData()
        local x, y = cellOrigin(to)
        local mover, defender = pieces[from]:getData(), pieces[to]:getData()
        -- The Artillery's shots and level travel with it.
        if after == mover then
            pieces[to]:setLeftStep(pieces[from]:getLeftStopCount())
            pieces[to]:setLev(pieces[from]:getLev(), false)
        elseif after == 0 then
            pieces[to]:setLeftStep(0)
        end
        pieces[from]:setLeftStep(0)
        pieces[from]:showLeftStep(false)
        pieces[from]:moveTo(x, y, after, 0.4, 0.1)
        pieces[to]:setDelayData(after, 0.5)
        pieces[to]:showLeftStep(true)
        if defender > 0 then
            pieces[to]:showFightEffect()
            match.captures = match.captures + 1
        end
        Demo.sound("btn.mp3")
    elseif cmd == 3 then
        local from, level = keeper:getArtilleryPos(), keeper:getArtilleryLev()
        local gun = pieces[from]
        gun:setFireTRDir((keeper:getArtilleryTargetPos() - 1) % COLUMNS < (from - 1) % COLUMNS)
        gun:showFire()
        for i = 0, keeper:getFiredChessSize() - 1 do
            local hit = keeper:chessDataByIndex(i)
            pieces[hit.pos]:showEffect(level, 1, 0)
            pieces[hit.pos]:death(0, true)
            floatText("+" .. hit.money, hit.pos)
        end
        match.captures = match.captures + 1
        Demo.sound("openWindow.mp3")
    end
    if keeper:isMember("steps") then
        local pos, left = keeper:getGroupInt("steps", "pos"), keeper:getGroupInt("steps", "left")
        pieces[pos]:setLev(math.min(3, 4 - left), false)
        pieces[pos]:setLeftStep(left)
        pieces[pos]:showLeftStep(true)
    end
    if keeper:isMember("bonus") then
        floatText(string.format(_LTParser("board.bonus"), keeper:getGroupInt("bonus", "gold")),
            cmd == 2 and keeper:getMoveEndPos() or 1)
        Demo.sound("btn.mp3")
    end
    if not keeper:isResult() then showBox(keeper:getBoxPos(), keeper:getBoxLev()) end
end

local function summary(keeper)
    local winner = keeper:getGroupInt("", "winner")
    local host, opp = keeper:getResultData(0), keeper:getResultData(1)
    return string.format("demo: match over: moves %d, captures %d, winner %s, experience %d/%d, gold %d/%d",
        match.moves, match.captures,
        winner == 0 and "none (draw)" or ("seat " .. winner .. " " .. (match.names[winner] or "")),
        host.exp, opp.exp, host.gold, opp.gold)
end

local function showResult(keeper)
    match.over = true
    match.timer:setIsVisible(false)
    match.turnLabel:setText("")
    -- A watcher sees the match through the winner's eyes.
    local winner = keeper:getGroupInt("", "winner")
    local seat = match.watching and math.max(winner, 1) or match.seat
    local outcome = ({ [1] = "win", [2] = "lose", [0] = "draw" })[keeper:getResultType(seat - 1)] or "draw"
    local mineData = keeper:getResultData(seat - 1)
    local window = TwoConfirmationWnd:create(2)
    if window then
        window:setText((match.watching and (match.names[seat] or "") .. ": " or "") ..
            _LTParser("result." .. outcome) .. "#l" ..
            string.format(_LTParser("result.exp"), mineData.exp) .. "#l" ..
            string.format(_LTParser("result.gold"), mineData.gold))
        window:setCloseLua(function() LobbyScreen.show() end)
        setPos(window, (gWndWidth() - 368) / 2, (gWndHeight() - 180) / 2 - 40)
        gGTL():addChild(window, 10)
        local emblem = TzImage:createImageEx("img/result/" .. outcome .. ".png")
        if emblem then
            setPos(emblem, (gWndWidth() - 120) / 2, 310)
            gGTL():addChild(emblem, 11)
        end
    end
    Demo.sound(outcome == "lose" and "death.mp3" or "openWindow.mp3")
    if not match.watching then
        Demo.user.gold = Demo.user.gold + mineData.gold
        Demo.user.exp = Demo.user.exp + mineData.exp
    end
    local line = summary(keeper)
    luaLog(line)
    print(line)
    if Demo.autoplay then
        Demo.after(1.5, function()
            Demo.shot("3-result")
            host.quit(0)
        end)
    end
end

local function onResult(keeper)
    if not match or match.over then return end
    keeper:parserCmd()
    local action = keeper:getGroupString("", "action")
    match.moves = keeper:getGroupInt("", "move")
    match.moveLabel:setText(string.format("#%d", match.moves))
    select(nil)
    playMove(keeper, action)
    updateSeats(keeper)
    luaLog("demo: move " .. match.moves .. " " .. action .. " " .. keeper:getGroupString("", "obj"))
    if keeper:getGroupBool("", "over") then
        Demo.after(SETTLE[action] or 1, function() showResult(keeper) end)
        return
    end
    setTurn(keeper:getFirst(), keeper:getGroupInt("", "seconds"))
    if Demo.autoplay then
        Demo.after(SETTLE[action] or 1, function()
            if match.moves == 4 then Demo.shot("2-board") end
            Demo.send("PKService.move", "auto")
        end)
    end
end

-- A tap on a cell: open a face-down piece, pick one of ours, or send the picked one there.
local function onCell(pos)
    if not match or match.over or match.watching or match.turn ~= match.seat then return end
    local piece = match.pieces[pos]
    local data = piece:getData()
    if data == -1 and not match.selected then
        Demo.send("PKService.move", "open", pos)
    elseif data > 0 and seatOf(data) == match.seat then
        select(pos ~= match.selected and pos or nil)
    elseif match.selected then
        local from = match.selected
        local fromRow, toRow = math.floor((from - 1) / COLUMNS), math.floor((pos - 1) / COLUMNS)
        local distance = math.abs(fromRow - toRow) + math.abs((from - 1) % COLUMNS - (pos - 1) % COLUMNS)
        local gun = kindOf(match.pieces[from]:getData()) == 2 and distance > 1
        Demo.send("PKService.move", gun and "fire" or "move", from, pos)
        select(nil)
    end
end

local function buildBoard(screen, start)
    local board = TzNode:node()
    setSize(board, gWndWidth(), gWndHeight())
    screen:addChild(board, 1)
    match.board = board
    Demo.panel(board, LEFT - 6, BOTTOM - 6, COLUMNS * CELL + 12, ROWS * CELL + 12, Colors.dark)
    chess:setUserCurOrder(match.seat)
    chess:setUserCurColor(1)
    for pos = 1, ROWS * COLUMNS do
        local x, y = cellOrigin(pos)
        local row, column = math.floor((pos - 1) / COLUMNS), (pos - 1) % COLUMNS
        local cell = TzImage:createImageEx("img/board/cell" .. (row + column) % 2 .. ".png")
        if cell then
            setPos(cell, x, y)
            board:addChild(cell, 0)
        end
        -- A bare button over the cell takes its taps.
        local tap = TzButton:button(EnumBtnTypeNormalImg)
        if tap then
            tap:setContentSize(Size(CELL, CELL))
            setPos(tap, x, y)
            tap:luaSetSelectorOnClicked(onCell)
            board:addChild(tap, 4, pos)
        end
        local piece = chess:createChess(0, 0)
        setPos(piece, x, y)
        piece:setPosForText(2)
        piece:setLev(1, false)
        -- -1 (face down) is kept without a redraw: the back stays shown.
        local data = start:getGroupInt("board", "data", pos - 1)
        piece:setChessData(data, data ~= -1)
        board:addChild(piece, 2, 1000 + pos)
        match.pieces[pos] = piece
    end
end

local function buildBars(screen, start)
    local top = Demo.panel(screen, 0, gWndHeight() - 56, gWndWidth(), 56, Colors.bar)
    for i = 0, start:getArraySize("players") - 1 do
        local seat = start:getGroupInt("players", "seat", i)
        local name = start:getGroupString("players", "name", i)
        match.names[seat] = name
        local x = seat == 1 and 16 or gWndWidth() - 196
        local bot = start:getGroupBool("players", "bot", i)
        local face = TzImage:createImageEx(bot and "img/icon/bot.png" or "img/icon/user.png")
        if face then
            setPos(face, x, 12)
            top:addChild(face, 1)
        end
        Demo.label(top, name, x + 40, 30, 12)
        local icon = TzImage:createImageEx("img/icon/gold.png")
        if icon then
            setPos(icon, x + 100, 22)
            top:addChild(icon, 1)
        end
        local gold = NunNode:create()
        gold:setImgType(1)
        gold:setNum(0)
        setPos(gold, x + 136, 26)
        top:addChild(gold, 1)
        match.gold[seat] = gold
    end
    local timer = TimeNode:createImgTime()
    timer:setImgInfo("img/num/time00.png", 12)
    timer:setTimeFromat(0)
    setPos(timer, gWndWidth() / 2 - 16, 26)
    top:addChild(timer, 1)
    match.timer = timer
    match.turnLabel = Demo.label(top, "", gWndWidth() / 2 - 70, 4, 11)
    match.moveLabel = Demo.label(screen, "#0", 16, 20, 12)

    Demo.button(screen, _LTParser("lobby.settings"), gWndWidth() - 280, 12, 120, 36, function()
        local menu = menuList:newStringList()
        if not menu then return end
        menu:createMenu(_LTParser("lobby.settings"), 1, (Demo.music and _LTParser("menu.musicOff")
            or _LTParser("menu.musicOn")) .. "_" .. _LTParser("board.giveUp"))
        menu:luasetSelector(function(index)
            if index == 0 then Demo.setMusic(not Demo.music) else BoardScreen.confirmLeave() end
        end)
    end)
    Demo.button(screen, _LTParser("board.giveUp"), gWndWidth() - 144, 12, 128, 36, function()
        BoardScreen.confirmLeave()
    end)
end

function BoardScreen.confirmLeave()
    if match and match.over then LobbyScreen.show() return end
    local window = TwoConfirmationWnd:create(0)
    if not window then return end
    window:setText(_LTParser("board.leave"))
    window:setCloseLua(function(answer)
        if answer == 1 then Demo.send("PKService.giveUp") end
    end)
    setPos(window, (gWndWidth() - 368) / 2, (gWndHeight() - 180) / 2)
    gGTL():addChild(window, 10)
    Demo.sound("openWindow.mp3")
end

-- `start` is the keeper of the "PKService.start" envelope.
function BoardScreen.show(start)
    local screen = Demo.newScreen()
    Demo.panel(screen, 0, 0, gWndWidth(), gWndHeight(), Colors.felt)
    match = {
        seat = start:getGroupInt("", "seat"), watching = start:getGroupString("", "mode") == "watch",
        pieces = {}, names = {}, gold = {}, moves = 0, captures = 0, over = false, box = 0,
    }
    buildBoard(screen, start)
    buildBars(screen, start)
    local first = start:getGroupInt("", "first")
    setTurn(first, start:getGroupInt("", "seconds"))
    Demo.handlers.result = onResult

    local show = GameStartShow:create()
    if show then
        show:setTwoFighterName(match.names[1] or "", match.names[2] or "", first)
        gGTL():addChild(show, 10)
    end
    Demo.sound("openWindow.mp3")
    Demo.after(1.0, function() Demo.shot("1-start") end)
    Demo.after(2.8, function()
        Demo.send("PKService.ready")
        if Demo.autoplay then Demo.send("PKService.move", "auto") end
    end)
    luaLog("demo: match starts, seed " .. start:getGroupInt("", "seed") .. ", seat " .. match.seat ..
        " of " .. start:getArraySize("players") .. ", first " .. first)
end
