-- The rules and shop pages, over the lobby on the navigation controller: tabs; the rules
-- tab pages (with page hints) through the text and a table of the pieces; the shop tab
-- lists goods in rich text inside a clipped, framed area and takes a note in a text box.

RulesWindow = {}

local PIECES = { -- kind, count, rank, gold (docs/demo-protocol.md)
    { 1, 1, 7, 50 }, { 2, 2, 2, 30 }, { 3, 2, 6, 40 }, { 4, 2, 5, 30 },
    { 5, 2, 4, 20 }, { 6, 2, 3, 10 }, { 7, 5, 1, 10 },
}
local WIDTH, HEIGHT = 560, 300

local function pieceTable()
    local grid = TzTable:table()
    grid:setNumberOfRows(#PIECES + 1)
    grid:setNumberOfColumns(4)
    for column = 0, 3 do grid:setWidthForColumn(column == 0 and 200 or 100, column) end
    for row = 0, #PIECES do grid:setHeightForRow(24, row) end
    grid:reflashData()
    local heads = { "rules.kind", "rules.count", "rules.rank", "rules.gold" }
    for column = 0, 3 do
        local cell = grid:cellForRowAndColumn(0, column)
        if cell then Demo.label(cell, _LTParser(heads[column + 1]), 4, 4, 11, Colors.gold) end
    end
    for row, piece in ipairs(PIECES) do
        for column = 0, 3 do
            local cell = grid:cellForRowAndColumn(row, column)
            local text = column == 0 and _LTParser("str0000" .. (piece[1] + 4)) or tostring(piece[column + 1])
            if cell then Demo.label(cell, text, 4, 4, 11) end
        end
    end
    return grid
end

local function rulesPage()
    local page = TzNode:node()
    setSize(page, WIDTH, HEIGHT - 40)
    local pages = TzPageScrollBox:boxWithWidthHeight(WIDTH - 20, HEIGHT - 80)
    pages:setPageSize(Size(WIDTH - 20, HEIGHT - 80))
    pages:setScrollHorizontal(true)
    pages:setScrollVertical(false)
    local text = createTextBoxWithParser(WIDTH - 40, HEIGHT - 90, getDefaultFontName(), 12)
    if text then
        text:setText(_LTParser("rules.text"))
        setPos(text, 10, 0)
        pages:addChild(text)
    end
    local grid = pieceTable()
    setPos(grid, WIDTH - 20 + 20, 0)
    pages:addChild(grid)
    setPos(pages, 10, 30)
    page:addChild(pages, 1)
    local hint = TzPageHint:hintWithType(0)
    hint:setBoundPageScrollBox(pages)
    -- The dots are centred in the hint's own size, which starts as the whole screen.
    setSize(hint, WIDTH - 20, 20)
    setPos(hint, 10, 6)
    page:addChild(hint, 1)
    return page
end

local function shopPage()
    local page = TzNode:node()
    setSize(page, WIDTH, HEIGHT - 40)
    local frame = TzDragNode:node()
    frame:setContentSize(Size(WIDTH - 20, 150))
    frame:setFrameType(EnumFrameTypeLine)
    setPos(frame, 10, 100)
    page:addChild(frame, 1)
    -- The goods scroll inside a clipped strip of the frame.
    local clip = TzSciSSorNode:create(WIDTH - 40, 130)
    setPos(clip, 10, 10)
    frame:addChild(clip, 1)
    local goods = TextEx:createTextEx(WIDTH - 40, getFontSize(12), getDefaultFontName())
    if goods then
        goods:addNormalImage("img/icon/gold.png")
        goods:addNormalText(" " .. string.format(_LTParser("shop.price"), 100) .. "  ", Colors.gold)
        goods:addTextButton(_LTParser("shop.buy"), Colors.ink, "buy", 3)
        setPos(goods, 0, 60)
        clip:addChild(goods, 1)
        goods:moveTo(0, 90, 1.0)
    end
    -- A note to the shop: typed into the text box (a tap starts the input).
    local note = TzTextBox:boxWithWidthHeightFont(WIDTH - 20, 70, getDefaultFontName(), getFontSize(12))
    if note then
        note:setInputEnabled(true)
        note:setMaxCharCount(64)
        note:setText(_LTParser("login.name") .. ": " .. Demo.user.name)
        setPos(note, 10, 20)
        page:addChild(note, 1)
    end
    return page
end

function RulesWindow.show()
    local window = TzWindow:window()
    window:setContentSize(Size(WIDTH + 20, HEIGHT + 40))
    window:setTitle(_LTParser("lobby.rules") .. " / " .. _LTParser("lobby.shop"), getDefaultFontName(), getFontSize(14))
    Demo.panel(window, 0, 0, WIDTH + 20, HEIGHT + 40, Color4B(48, 40, 28, 240), 0, -1)
    local tabs = TzMultiPage:pageWithType(EnumMultiPageTypeSmall)
    tabs:setContentSize(Size(WIDTH, HEIGHT))
    tabs:addPage(rulesPage())
    tabs:addPage(shopPage())
    tabs:setTitleAtPage(_LTParser("lobby.rules"), getDefaultFontName(), getFontSize(12), 0)
    tabs:setTitleAtPage(_LTParser("lobby.shop"), getDefaultFontName(), getFontSize(12), 1)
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
