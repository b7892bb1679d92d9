-- The match: a 4 x 8 board of 74-point cells with one `chess` piece on each, a plate per
-- seat (name, gold, whose turn, who is out) above it, the move timer and the refusals'
-- banners, a menu and a give-up button below. The server decides everything; each
-- "PKService.result" envelope is read by a DataKeeper, checked, and played on the pieces.
-- Nothing the server sends is trusted: a position or piece off the range, or a message for
-- another room, is logged and ignored. When bots play every seat (watching), each "auto"
-- move is asked for once the last one's animations are over.

BoardScreen = {}

local ROWS, COLUMNS, CELL = 4, 8, 74
local CELLS = ROWS * COLUMNS
local LEFT, BOTTOM = (800 - COLUMNS * CELL) / 2, 62
local BOX_TAG, SELECT_TAG, TARGET_TAG, DRAG_TAG = 3000, 3100, 3200, 4000
local ARTILLERY, SHOTS = 2, 3

-- Seconds the pieces take to play each kind of move, before the next one is asked for.
local SETTLE = { open = 0.8, move = 1.2, capture = 1.6, fire = 2.8, ["end"] = 0.2 }
local STEPS = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }

local match      -- the running match: see BoardScreen.show

local function rowOf(pos) return math.floor((pos - 1) / COLUMNS) end
local function columnOf(pos) return (pos - 1) % COLUMNS end
local function posAt(row, column) return row * COLUMNS + column + 1 end

local function cellOrigin(pos)
    return LEFT + columnOf(pos) * CELL, BOTTOM + (ROWS - 1 - rowOf(pos)) * CELL
end

local function kindOf(data) return (data - 1) % 7 + 1 end
local function seatOf(data) return math.floor((data - 1) / 7) + 1 end

-- Range checks of what the server sends.
local function whole(n, low, high)
    return type(n) == "number" and n == math.floor(n) and n >= low and n <= high
end
local function isPos(pos) return whole(pos, 1, CELLS) end
local function isPiece(data) return whole(data, 1, 7 * match.seats) end
local function isSeat(seat) return whole(seat, 1, match.seats) end

local function colourName(seat) return _LTParser("seat.colour" .. seat) end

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

-- Gold won on a cell floats up from it; on the top row it starts lower, so that it stays
-- on the board and clear of the plates.
local function floatText(text, pos)
    local label = actionLabel:createActionText(text, getDefaultFontName(), getFontSize(14))
    if not label then return end
    label:setColor(Colors.gold)
    local x, y = cellOrigin(pos)
    setPos(label, x + 10, math.min(y + CELL - 10, BOTTOM + (ROWS - 1) * CELL - 60))
    match.board:addChild(label, 20)
    label:showActionUp()
end

-- The cells the piece on `from` may go to: a step onto an empty cell or a face-up enemy,
-- and an Artillery's shot over exactly one piece at a face-up enemy. A hint only: the
-- server decides.
local function targetsOf(from)
    local pieces, targets = match.pieces, {}
    local data = pieces[from]:getData()
    local function enemy(pos)
        local d = pieces[pos]:getData()
        return d > 0 and seatOf(d) ~= match.seat
    end
    for _, step in ipairs(STEPS) do
        local r, c = rowOf(from) + step[1], columnOf(from) + step[2]
        if r >= 0 and r < ROWS and c >= 0 and c < COLUMNS then
            local pos = posAt(r, c)
            if pieces[pos]:getData() == 0 or enemy(pos) then targets[pos] = "move" end
        end
    end
    if kindOf(data) == ARTILLERY and (match.shots[from] or SHOTS) > 0 then
        for _, step in ipairs(STEPS) do
            local r, c, screened = rowOf(from) + step[1], columnOf(from) + step[2], false
            while r >= 0 and r < ROWS and c >= 0 and c < COLUMNS do
                local pos = posAt(r, c)
                if pieces[pos]:getData() ~= 0 then
                    if screened then
                        if enemy(pos) then targets[pos] = "fire" end
                        break
                    end
                    screened = true
                end
                r, c = r + step[1], c + step[2]
            end
        end
    end
    return targets
end

local function select(pos)
    local board = match.board
    if match.selected then
        board:removeChildByTag(SELECT_TAG, true)
        match.pieces[match.selected]:showRadarFade(false)
        for target in pairs(match.targets) do board:removeChildByTag(TARGET_TAG + target, true) end
    end
    match.selected, match.targets = pos, {}
    if not pos then return end
    local frame = TzImage:createImageEx("img/board/select.png")
    if frame then
        local x, y = cellOrigin(pos)
        setPos(frame, x, y)
        board:addChild(frame, 3, SELECT_TAG)
    end
    match.pieces[pos]:showRadarFade(true)
    match.targets = targetsOf(pos)
    for target, kind in pairs(match.targets) do
        local x, y = cellOrigin(target)
        Demo.panel(board, x + 6, y + 6, CELL - 12, CELL - 12,
            kind == "fire" and Color4B(240, 90, 60, 110) or Color4B(250, 220, 90, 100), TARGET_TAG + target, 3)
    end
end

-- The plates: the seat to move is lit, a seat that is out is greyed and says so.
local PLATE = { normal = Color4B(30, 64, 46, 255), turn = Color4B(70, 130, 80, 255), out = Color4B(54, 54, 54, 255) }

local function paintPlates()
    for seat, plate in pairs(match.plates) do
        local out = match.out[seat]
        plate.node:setBackgroundColor(out and PLATE.out or seat == match.turn and PLATE.turn or PLATE.normal)
        local you = seat == match.seat and not match.watching and _LTParser("board.you") .. " " or ""
        plate.state:setText(you .. (out and _LTParser("board.out") or seat == match.turn and _LTParser("board.toMove") or ""))
    end
end

local function updateSeats(keeper)
    for i = 0, keeper:getArraySize("seats") - 1 do
        local seat = keeper:getGroupInt("seats", "seat", i)
        local gold = keeper:getGroupInt("seats", "gold", i)
        if isSeat(seat) and gold >= 0 then
            match.gold[seat]:setNum(gold)
            match.out[seat] = keeper:getGroupBool("seats", "out", i)
        end
    end
    paintPlates()
end

local function setTurn(seat, seconds)
    match.turn = seat
    match.timer:setTime(seconds, 0, 0)
    -- The clock runs once the start show is over.
    if match.ready then match.timer:countDown() end
    local name = match.names[seat] or ""
    match.turnLabel:setText(seat == match.seat and not match.watching and _LTParser("board.yourTurn")
        or string.format(_LTParser("board.theirTurn"), name))
    paintPlates()
end

-- Why a move cannot be played on this board, or nil when every number is in range.
local function badMove(keeper)
    local cmd = keeper:getCmd()
    if cmd == 1 then
        if not isPos(keeper:getOpenPos()) then return "open position" end
        if not isPiece(keeper:getOpendata()) then return "opened piece" end
    elseif cmd == 2 then
        if not isPos(keeper:getMoveBeginPos()) or not isPos(keeper:getMoveEndPos()) then return "move position" end
        local after = keeper:getEndPosData()
        if after ~= 0 and not isPiece(after) then return "piece after the move" end
    elseif cmd == 3 then
        if not isPos(keeper:getArtilleryPos()) or not isPos(keeper:getArtilleryTargetPos()) then
            return "artillery position"
        end
        if not whole(keeper:getArtilleryLev(), 1, 3) then return "artillery level" end
        for i = 0, keeper:getFiredChessSize() - 1 do
            local hit = keeper:chessDataByIndex(i)
            if not isPos(hit.pos) or not isPiece(hit.data) or hit.money < 0 then return "fired piece" end
        end
    elseif not keeper:isResult() then
        return "no move"
    end
    if not keeper:isResult() then
        local box, level = keeper:getBoxPos(), keeper:getBoxLev()
        if not (box == 0 or isPos(box) and whole(level, 1, 3)) then return "bonus box" end
        if not isSeat(keeper:getFirst()) then return "turn" end
    end
    if keeper:isMember("steps") then
        if not isPos(keeper:getGroupInt("steps", "pos")) or not whole(keeper:getGroupInt("steps", "left"), 0, SHOTS) then
            return "artillery shots"
        end
    end
    return nil
end

-- Plays one move on the pieces.
local function playMove(keeper)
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
            match.shots[to] = match.shots[from]
        elseif after == 0 then
            pieces[to]:setLeftStep(0)
            match.shots[to] = nil
        end
        match.shots[from] = nil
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
        gun:setFireTRDir(columnOf(keeper:getArtilleryTargetPos()) < columnOf(from))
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
        match.shots[pos] = left
        pieces[pos]:setLev(math.min(3, 4 - left), false)
        pieces[pos]:setLeftStep(left)
        pieces[pos]:showLeftStep(true)
    end
    local bonus = keeper:getGroupInt("bonus", "gold")
    if keeper:isMember("bonus") and bonus > 0 and cmd == 2 then
        floatText(string.format(_LTParser("board.bonus"), bonus), keeper:getMoveEndPos())
        Demo.sound("btn.mp3")
    end
    if not keeper:isResult() then showBox(keeper:getBoxPos(), keeper:getBoxLev()) end
end

local function results(keeper)
    local list = {}
    for seat = 1, match.seats do
        local data = keeper:getResultData(seat - 1)
        list[seat] = { code = keeper:getResultType(seat - 1), exp = data.exp, gold = data.gold }
    end
    return list
end

local function summary(keeper)
    local winner = keeper:getGroupInt("", "winner")
    local exp, gold = {}, {}
    for seat, result in ipairs(results(keeper)) do
        exp[seat], gold[seat] = tostring(result.exp), tostring(result.gold)
    end
    return string.format("demo: match over: moves %d, captures %d, winner %s, experience %s, gold %s",
        match.moves, match.captures,
        isSeat(winner) and ("seat " .. winner .. " " .. (match.names[winner] or "")) or "none (draw)",
        table.concat(exp, "/"), table.concat(gold, "/"))
end

local OUTCOME = { [1] = "win", [2] = "lose", [0] = "draw" }
local OUTCOME_COLOUR = { win = Colors.win, lose = Colors.lose, draw = Colors.ink }

local function backToLobby()
    Demo.send("roomService.leave")
    LobbyScreen.show()
end

-- The result window: the outcome in its colour, why the match ended, and every seat's
-- outcome, experience and gold in rows above the button.
local function resultWindow(keeper, list)
    local winner = keeper:getGroupInt("", "winner")
    -- A watcher sees the match through the winner's eyes.
    local seat = match.watching and (isSeat(winner) and winner or 1) or match.seat
    local outcome = OUTCOME[list[seat].code] or "draw"
    local w, h = 520, 150 + 28 * match.seats
    -- Low enough that the emblem above it stays clear of the plates.
    local y = math.min((gWndHeight() - h) / 2 - 34, gWndHeight() - 56 - h - 100)
    local window = Demo.panel(gGTL(), (gWndWidth() - w) / 2, y, w, h, Color4B(48, 40, 28, 245), 0, 10)
    local title = (match.watching and isSeat(winner) and (match.names[seat] or "") .. ": " or "") ..
        _LTParser("result." .. outcome)
    Demo.centred(window, title, w / 2, h - 50, 20, OUTCOME_COLOUR[outcome])
    local reason = keeper:getGroupString("", "reason")
    local text = _LTParser("result.reason." .. reason)
    if reason == "" or text == "" or text == "result.reason." .. reason then text = "" end
    if reason == "gaveUp" then text = string.format(text, match.names[keeper:getGroupInt("", "seat")] or "") end
    local line = Demo.fitted(window, text, 20, h - 76, 11, Colors.ink, w - 40)
    if line then setPos(line, (w - line:getContentSize().width) / 2, h - 76) end
    local rows = {}
    for i, result in ipairs(list) do
        local rowOutcome = OUTCOME[result.code] or "draw"
        rows[i] = {
            { (match.names[i] or "") .. (i == match.seat and not match.watching and " " .. _LTParser("board.you") or "") },
            { _LTParser("result." .. rowOutcome), OUTCOME_COLOUR[rowOutcome] },
            { string.format(_LTParser("result.exp"), result.exp) },
            { string.format(_LTParser("result.gold"), result.gold), Colors.gold },
        }
    end
    local left = Demo.columns(window, rows, 36, w - 56, h - 110, 28, 24, 11)
    for i = 1, #list do Demo.panel(window, left - 16, h - 112 - 28 * (i - 1), 8, 22, Colors.seat[i]) end
    Demo.button(window, _LTParser("result.lobby"), (w - 200) / 2, 16, 200, 40, backToLobby)
    local emblem = TzImage:createImageEx("img/result/" .. outcome .. ".png")
    if emblem then
        setPos(emblem, (w - 120) / 2, h - 20)
        window:addChild(emblem, 11)
    end
    return outcome
end

local function showResult(keeper)
    match.over = true
    match.timer:setIsVisible(false)
    match.turnLabel:setText("")
    match.turn = 0
    paintPlates()
    select(nil)
    local list = results(keeper)
    local outcome = resultWindow(keeper, list)
    Demo.sound(outcome == "lose" and "death.mp3" or "openWindow.mp3")
    if not match.watching then
        Demo.user.gold = Demo.user.gold + list[match.seat].gold
        Demo.user.exp = Demo.user.exp + list[match.seat].exp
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

local function askBots(action)
    Demo.after(SETTLE[action] or 1, function()
        if match.over then return end
        if Demo.autoplay and match.moves == 4 then Demo.shot("2-board") end
        Demo.send("PKService.move", "auto")
    end)
end

local function onResult(keeper)
    if not match or match.over then return end
    local room = keeper:getGroupInt("", "room")
    if room ~= match.room then
        luaLog("demo: ignored a move for room " .. room .. " (this is room " .. match.room .. ")")
        return
    end
    keeper:parserCmd()
    local action = keeper:getGroupString("", "action")
    local bad = badMove(keeper)
    if bad then
        luaLog("demo: ignored a move the board cannot hold (" .. bad .. "): " .. keeper:getGroupString("", "obj"))
    else
        match.moves = math.max(0, keeper:getGroupInt("", "move"))
        match.moveLabel:setText(string.format("#%d", match.moves))
        select(nil)
        playMove(keeper)
        updateSeats(keeper)
        luaLog("demo: move " .. match.moves .. " " .. action .. " " .. keeper:getGroupString("", "obj"))
    end
    if keeper:getGroupBool("", "over") and keeper:isResult() then
        Demo.after(SETTLE[action] or 1, function() showResult(keeper) end)
        return
    end
    if bad then return end
    if keeper:getGroupBool("", "timeout") and keeper:getGroupInt("", "seat") == match.seat and not match.watching then
        Demo.banner(_LTParser("board.timeout"))
    end
    setTurn(keeper:getFirst(), math.max(0, math.min(3600, keeper:getGroupInt("", "seconds"))))
    if match.watching then askBots(action) end
end

-- A tap on a cell: open a face-down piece (whatever is picked), pick one of ours, or send
-- the picked one to a lit cell.
local function onCell(pos)
    if not match or match.over or match.watching then return end
    if not match.ready then return end
    if match.turn ~= match.seat then
        Demo.banner(string.format(_LTParser("board.theirTurn"), match.names[match.turn] or ""), 1.5)
        return
    end
    local data = match.pieces[pos]:getData()
    if data == -1 then
        select(nil)
        Demo.send("PKService.move", "open", pos)
    elseif data > 0 and seatOf(data) == match.seat then
        select(pos ~= match.selected and pos or nil)
    elseif match.selected and match.targets[pos] then
        Demo.send("PKService.move", match.targets[pos], match.selected, pos)
        select(nil)
    elseif match.selected then
        select(nil)
        Demo.banner(_LTParser("board.notTarget"), 1.5)
    end
end

-- The cell under a point of the screen, or nil.
local function cellAt(x, y)
    local column, row = math.floor((x - LEFT) / CELL), ROWS - 1 - math.floor((y - BOTTOM) / CELL)
    if column < 0 or column >= COLUMNS or row < 0 or row >= ROWS then return nil end
    return posAt(row, column)
end

-- Drag to move: a long press lifts one of your pieces (a copy follows the finger, the lit
-- cells show where it may go), and letting go over a lit cell moves or fires there.
local function onDragBegin(homeTag)
    local pos = homeTag - DRAG_TAG
    if not isPos(pos) or not match or match.over or match.watching or not match.ready or match.turn ~= match.seat then
        return
    end
    local data = match.pieces[pos]:getData()
    if data <= 0 or seatOf(data) ~= match.seat then return end
    select(pos)
    local ghost = chess:createChess(0, 0)
    if ghost then
        ghost:setChessData(data, true)
        match.handles[pos]:addChild(ghost, 1, 1)
    end
    match.dragging = pos
end

local function onDragEnd(tag, x, y)
    local from = match and match.dragging
    if not from then return end
    match.dragging = nil
    if match.handles[from] then match.handles[from]:removeChildByTag(1, true) end
    -- The lifted copy sits 10 points up and left of the finger's start: its middle is the cell.
    local to = cellAt(x + 10 + CELL / 2, y - 10 + CELL / 2)
    if to and match.targets[to] then
        Demo.send("PKService.move", match.targets[to], from, to)
        select(nil)
    end
end

local function buildBoard(screen, start)
    local board = TzNode:node()
    setSize(board, gWndWidth(), gWndHeight())
    screen:addChild(board, 1)
    match.board = board
    Demo.panel(board, LEFT - 6, BOTTOM - 6, COLUMNS * CELL + 12, ROWS * CELL + 12, Colors.dark)
    -- Colours follow the seats: seat 1 red, 2 blue, 3 green, 4 yellow, for every viewer.
    chess:setUserCurOrder(1)
    chess:setUserCurColor(1)
    local odd = 0
    for pos = 1, CELLS do
        local x, y = cellOrigin(pos)
        local cell = TzImage:createImageEx("img/board/cell" .. (rowOf(pos) + columnOf(pos)) % 2 .. ".png")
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
        local handle = TzDragNode:node()
        if handle then
            handle:setContentSize(Size(CELL, CELL))
            handle:setFrameVisibled(false)
            setPos(handle, x, y)
            handle:setDragEnabled(not match.watching)
            handle:luaSetSelectorOnDragBegin(onDragBegin)
            handle:luaSetSelectorOnDragEnd(onDragEnd)
            board:addChild(handle, 5, DRAG_TAG + pos)
            match.handles[pos] = handle
        end
        local piece = chess:createChess(0, 0)
        setPos(piece, x, y)
        piece:setPosForText(2)
        piece:setLev(1, false)
        -- -1 (face down) is kept without a redraw: the back stays shown.
        local data = start:getGroupInt("board", "data", pos - 1)
        if data ~= -1 and data ~= 0 and not isPiece(data) then
            odd = odd + 1
            data = -1
        end
        piece:setChessData(data, data ~= -1)
        board:addChild(piece, 2, 1000 + pos)
        match.pieces[pos] = piece
    end
    if odd > 0 then luaLog("demo: " .. odd .. " cells of the start board out of range, shown face down") end
end

-- A wide plate (two seats) shows the seat's face and a coin by its gold; a narrow one (four
-- seats) only the texts and the gold, so that nothing meets.
local function buildPlate(top, seat, x, w, bot)
    local wide = w >= 260
    local node = Demo.panel(top, x, 4, w, 48, PLATE.normal)
    Demo.panel(node, 0, 0, 6, 48, Colors.seat[seat])
    local textX = wide and 50 or 14
    if wide then
        local face = TzImage:createImageEx(bot and "img/icon/bot.png" or "img/icon/user.png")
        if face then
            setPos(face, 12, 8)
            node:addChild(face, 1)
        end
        local icon = TzImage:createImageEx("img/icon/gold.png")
        if icon then
            setPos(icon, w - 122, 8)
            node:addChild(icon, 1)
        end
    end
    -- The name over the state line, both inside the plate's 48 points: the larger text of
    -- big screens takes both a size down until they fit.
    local room = w - textX - (wide and 126 or 88)
    local nameSize, stateSize = 11, wide and 10 or 9
    local name, state
    repeat
        if name then name:removeFromParentAndCleanup(true) end
        if state then state:removeFromParentAndCleanup(true) end
        name = Demo.fitted(node, match.names[seat], textX, 0, nameSize, Colors.seat[seat], room)
        state = Demo.label(node, _LTParser("board.toMove"), textX, 0, stateSize, Colors.gold)
        local both = (name and getNSzie(name).height or 0) + (state and getNSzie(state).height or 0)
        nameSize, stateSize = nameSize - 1, stateSize - 1
    until both <= 46 or stateSize < 6
    local stateHeight = state and getNSzie(state).height or 0
    local nameHeight = name and getNSzie(name).height or 0
    local stateY = stateHeight + nameHeight <= 40 and 6 or 2
    if state then
        setPos(state, textX, stateY)
        state:setText("")
    end
    if name then setPos(name, textX, math.max(stateY + stateHeight, math.min(26, 47 - nameHeight))) end
    -- The seat's gold, right-aligned room for four digits.
    local gold = NunNode:create()
    gold:setImgType(1)
    gold:setNum(0)
    setPos(gold, w - 84, 10)
    node:addChild(gold, 1)
    match.gold[seat] = gold
    match.plates[seat] = { node = node, state = state }
end

local function buildBars(screen, start)
    local top = Demo.panel(screen, 0, gWndHeight() - 56, gWndWidth(), 56, Colors.bar)
    local bots = {}
    for i = 0, start:getArraySize("players") - 1 do
        local seat = start:getGroupInt("players", "seat", i)
        if isSeat(seat) then
            match.names[seat] = start:getGroupString("players", "name", i)
            bots[seat] = start:getGroupBool("players", "bot", i)
        end
    end
    local w = match.seats == 4 and 192 or 300
    for seat = 1, match.seats do
        match.names[seat] = match.names[seat] or ("Seat " .. seat)
        local x = match.seats == 4 and 8 + (seat - 1) * 198 or (seat == 1 and 16 or gWndWidth() - 16 - w)
        buildPlate(top, seat, x, w, bots[seat])
    end

    -- Between the plates and the board: who you are, whose turn, the clock.
    local strip = gWndHeight() - 92
    local who
    if match.watching then
        who = Demo.label(screen, _LTParser("board.watching"), 24, strip, 12)
    else
        who = Demo.label(screen, string.format(_LTParser("board.youAre"), colourName(match.seat)), 24, strip, 12,
            Colors.seat[match.seat])
    end
    -- Whose turn follows the line before it, however large the text.
    local turnX = who and math.max(330, 24 + getNSzie(who).width + 16) or 330
    match.turnLabel = Demo.label(screen, "", turnX, strip, 12)
    local timer = TimeNode:createImgTime()
    timer:setImgInfo("img/num/time00.png", 12)
    timer:setTimeFromat(0)
    setPos(timer, gWndWidth() - 80, strip - 4)
    screen:addChild(timer, 1)
    match.timer = timer
    match.moveLabel = Demo.label(screen, "#0", 16, 20, 12)

    Demo.button(screen, _LTParser("lobby.settings"), gWndWidth() - 280, 12, 120, 36, function()
        local menu = menuList:newStringList()
        if not menu then return end
        menu:createMenu(_LTParser("lobby.settings"), 1, (Demo.music and _LTParser("menu.musicOff")
            or _LTParser("menu.musicOn")) .. "_" .. _LTParser(match.watching and "board.leaveRoom" or "board.giveUp"))
        menu:luasetSelector(function(index)
            if index == 0 then Demo.setMusic(not Demo.music) else BoardScreen.confirmLeave() end
        end)
    end)
    Demo.button(screen, _LTParser(match.watching and "board.leaveRoom" or "board.giveUp"), gWndWidth() - 144, 12,
        128, 36, function() BoardScreen.confirmLeave() end)
end

function BoardScreen.confirmLeave()
    if match and (match.over or match.watching) then return backToLobby() end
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

-- The opening card: the seats' names in their colours, who you are and who moves first.
local function startShow(first)
    if match.seats == 2 then
        local show = GameStartShow:create()
        if not show then return end
        show:setTwoFighterName(match.names[1], match.names[2], first)
        local line = match.watching and _LTParser("board.watching")
            or string.format(_LTParser("board.youAre"), colourName(match.seat))
        Demo.centred(show, line, 390, 16, 14, match.watching and Colors.ink or Colors.seat[match.seat])
        gGTL():addChild(show, 10)
        return
    end
    local w, h = 560, 220
    local card = Demo.panel(gGTL(), (gWndWidth() - w) / 2, (gWndHeight() - h) / 2, w, h, Color4B(74, 59, 34, 230), 0, 10)
    for seat = 1, 4 do
        local x, y = 40 + ((seat - 1) % 2) * 260, h - 60 - math.floor((seat - 1) / 2) * 50
        Demo.panel(card, x, y - 8, 220, 36, seat == first and PLATE.turn or PLATE.normal)
        Demo.label(card, match.names[seat], x + 12, y + 1, 13, Colors.seat[seat])
    end
    local line = match.watching and _LTParser("board.watching")
        or string.format(_LTParser("board.youAre"), colourName(match.seat))
    Demo.centred(card, line, w / 2, 50, 14, match.watching and Colors.ink or Colors.seat[match.seat])
    Demo.centred(card, string.format(_LTParser("board.first"), match.names[first] or ""), w / 2, 20, 12)
    Demo.after(2.7, function() card:removeFromParentAndCleanup(true) end)
end

-- `start` is the keeper of the "PKService.start" envelope.
function BoardScreen.show(start)
    local screen = Demo.newScreen()
    Demo.panel(screen, 0, 0, gWndWidth(), gWndHeight(), Colors.felt)
    local seats = start:getArraySize("players") == 4 and 4 or 2
    local watching = start:getGroupString("", "mode") == "watch"
    local seat = start:getGroupInt("", "seat")
    match = {
        room = start:getGroupInt("", "room"), seats = seats, watching = watching,
        seat = whole(seat, 1, seats) and seat or 1,
        pieces = {}, handles = {}, names = {}, gold = {}, plates = {}, out = {}, shots = {}, targets = {},
        moves = 0, captures = 0, over = false, box = 0, ready = false,
    }
    buildBoard(screen, start)
    buildBars(screen, start)
    local first = start:getGroupInt("", "first")
    if not isSeat(first) then first = 1 end
    setTurn(first, math.max(0, math.min(3600, start:getGroupInt("", "seconds"))))
    Demo.handlers.result = onResult
    Demo.handlers.error = function(code)
        if code == 201 or code == 202 then
            Demo.banner(_LTParser("tip" .. code))
            return true
        end
    end

    startShow(first)
    Demo.sound("openWindow.mp3")
    Demo.after(1.0, function() Demo.shot("1-start") end)
    Demo.after(2.8, function()
        match.ready = true
        match.timer:countDown()
        Demo.send("PKService.ready")
        if match.watching then Demo.send("PKService.move", "auto") end
    end)
    luaLog("demo: match starts, seed " .. start:getGroupInt("", "seed") .. ", seat " .. match.seat ..
        " of " .. seats .. ", first " .. first)
end
