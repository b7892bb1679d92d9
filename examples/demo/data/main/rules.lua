-- The rules over the lobby on the navigation controller, in two tabs: how to play, one
-- line a rule, and the table of the pieces (names, count, rank, gold).

RulesWindow = {}

local PIECES = { -- kind, count, rank, gold (docs/demo-protocol.md)
    { 1, 1, 7, 50 }, { 2, 2, 2, 30 }, { 3, 2, 6, 40 }, { 4, 2, 5, 30 },
    { 5, 2, 4, 20 }, { 6, 2, 3, 10 }, { 7, 5, 1, 10 },
}
local WIDTH, HEIGHT = 560, 300

-- Kind names in full, the short name the piece shows, count, rank and gold.
local function pieceTable()
    local grid = TzTable:table()
    grid:setNumberOfRows(#PIECES + 1)
    grid:setNumberOfColumns(5)
    local widths = { 150, 110, 80, 80, 80 }
    for column = 0, 4 do grid:setWidthForColumn(widths[column + 1], column) end
    for row = 0, #PIECES do grid:setHeightForRow(31, row) end
    grid:reflashData()
    local heads = { "rules.kind", "rules.short", "rules.count", "rules.rank", "rules.gold" }
    for column = 0, 4 do
        local cell = grid:cellForRowAndColumn(0, column)
        if cell then Demo.fitted(cell, _LTParser(heads[column + 1]), 6, 4, 12, Colors.gold, widths[column + 1] - 10) end
    end
    for row, piece in ipairs(PIECES) do
        local texts = { _LTParser("kind." .. piece[1]), _LTParser("str0000" .. (piece[1] + 4)),
            tostring(piece[2]), tostring(piece[3]), tostring(piece[4]) }
        for column = 0, 4 do
            local cell = grid:cellForRowAndColumn(row, column)
            if cell then Demo.fitted(cell, texts[column + 1], 6, 4, 12, nil, widths[column + 1] - 10) end
        end
    end
    return grid
end

-- The lines from `top` down, each within the page's width; when the text of big screens
-- runs below the page, every line goes a size down.
local function placeLines(page, lines, top)
    for size = 12, 7, -1 do
        local labels, y = {}, top
        for _, line in ipairs(lines) do
            local label = Demo.fitted(page, line, 16, 0, size, nil, WIDTH - 32)
            if label then
                y = y - getNSzie(label).height - 4
                setPos(label, 16, y)
                labels[#labels + 1] = label
            end
        end
        if y >= 4 or size == 7 then return end
        for _, label in ipairs(labels) do label:removeFromParentAndCleanup(true) end
    end
end

-- How to play: one short line a rule, in the ink colour.
local function rulesPage()
    local page = TzNode:node()
    setSize(page, WIDTH, HEIGHT - 40)
    local lines = {}
    for i = 1, 8 do
        local line = _LTParser("rules.line" .. i)
        if line ~= "" and line ~= "rules.line" .. i then lines[#lines + 1] = line end
    end
    placeLines(page, lines, HEIGHT - 74)
    return page
end

local function piecesPage()
    local page = TzNode:node()
    setSize(page, WIDTH, HEIGHT - 40)
    local grid = pieceTable()
    setPos(grid, 20, 8)
    page:addChild(grid, 1)
    return page
end

function RulesWindow.show()
    local window = TzWindow:window()
    window:setContentSize(Size(WIDTH + 20, HEIGHT + 40))
    window:setTitle(_LTParser("lobby.rules"), getDefaultFontName(), getFontSize(14))
    Demo.panel(window, 0, 0, WIDTH + 20, HEIGHT + 40, Color4B(48, 40, 28, 240), 0, -1)
    local tabs = TzMultiPage:pageWithType(EnumMultiPageTypeLarge)
    tabs:setContentSize(Size(WIDTH, HEIGHT))
    tabs:addPage(rulesPage())
    tabs:addPage(piecesPage())
    tabs:setTitleAtPage(_LTParser("rules.howTo"), getDefaultFontName(), getFontSize(12), 0)
    tabs:setTitleAtPage(_LTParser("rules.pieces"), getDefaultFontName(), getFontSize(12), 1)
    tabs:luaSetSelectorOnPageSelected(function(tag, index) Demo.sound("btn.mp3") end)
    tabs:selectPageWithIndex(0)
    setPos(tabs, 10, 10)
    window:addChild(tabs, 1)
    local controller = TzWindowController:controllerWithWindow(window)
    local navigation = gGS():getNavigationController()
    if controller and navigation then
        navigation:addWindowController(controller)
        setPos(window, (gWndWidth() - WIDTH - 20) / 2, (gWndHeight() - HEIGHT - 40) / 2)
    else
        gGTL():addChild(window, 10)
    end
    Demo.sound("openWindow.mp3")
    return window
end

-- The window's own close button closes it through its controller; this is for the tour.
function RulesWindow.close(window)
    local navigation = gGS():getNavigationController()
    if navigation and navigation:topWindowController() then
        navigation:removeTopWindowController()
    else
        window:removeFromParentAndCleanup(true)
    end
end
