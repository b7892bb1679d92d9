-- List boxes, paged scroll boxes and page hints through the bindings: building a list,
-- selection with its handlers, page flags and the handlers' ownership. Dragging,
-- snapping and drawing are tested in C++, where touches can be pushed frame by frame.

local function block(height)
    local node = TzNode:node()
    node:setContentSize(Size(200, height))
    return node
end

test("list items stack downwards with their indices as tags", function()
    local list = TzListBox:boxWithWidthHeight(200, 100)
    check(list ~= nil)
    gGBL():addChild(list)
    check_eq(list:getScrollHorizontal(), false)
    list:addItem(block(50))
    list:addItem(block(80))
    list:addItem(block(30))
    check_eq(list:itemCount(), 3)
    check_eq(list:getContentSize().height, 160)
    local first = block(20)
    list:insertItemAtIndex(first, 0)
    local items = list:getItems()
    check_eq(items:count(), 4)
    for i = 0, 3 do check_eq(tolua.cast(items:objectAtIndex(i), "TzNode"):getTag(), i) end
    check_eq(first:getPosition().y, 100)
    list:removeItem(first)
    list:removeItemAtIndex(0)
    check_eq(list:itemCount(), 2)
    check_eq(list:getContentSize().height, 110, "shrinks while the items reach below")
    list:removeItemAtIndex(1)
    check_eq(list:getContentSize().height, 110, "kept once the rest fit")
    list:removeAllItems()
    check_eq(list:itemCount(), 0)
    check_eq(list:getContentSize().height, 100)
    host.step(12)
    list:removeFromParentAndCleanup(true)
end)

test("setSelectItem calls the selection handler with list tag, item tag and index", function()
    local list = TzListBox:boxWithWidthHeight(200, 100)
    gGBL():addChild(list)
    list:setTag(42)
    list:addItem(block(40))
    list:addItem(block(40))
    local calls = {}
    local before = host.handlers()
    list:luaSetSelectorOnItemSelected(function(listTag, itemTag, index)
        calls[#calls + 1] = listTag .. "/" .. itemTag .. "/" .. index
    end)
    list:luaSetSelectorOnItemUnSelected(function() calls[#calls + 1] = "unselected" end)
    list:luaSetSelectorOnScrollToEnd(function() calls[#calls + 1] = "end" end)
    check_eq(host.handlers(), before + 3)
    list:luaSetSelectorOnItemSelected(function(listTag, itemTag, index)
        calls[#calls + 1] = "again " .. listTag .. "/" .. itemTag .. "/" .. index
    end)
    check_eq(host.handlers(), before + 3, "a replaced handler is released")

    list:setSelectItem(1)
    check_eq(table.concat(calls, ";"), "again 42/1/1")
    check_eq(list:getSelectedItem():getTag(), 1)
    list:setSelectItem(7)
    check_eq(list:getSelectedItem(), nil)
    check_eq(#calls, 1)

    list:removeFromParentAndCleanup(true)
    list = nil
    collectgarbage()
    host.step(2)
    check_eq(host.handlers(), before, "the list released its handlers")
end)

test("page flags follow the pages of a paged box", function()
    local box = TzPageScrollBox:boxWithWidthHeight(300, 100)
    check(box ~= nil)
    gGBL():addChild(box)
    check_eq(box:getPageSize().width, 300)
    box:setPageSize(Size(150, 100))
    check_eq(box:getPageSize().width, 150)
    box:setPageSize(Size(300, 100))
    check_eq(box:getPageCount(), 0)
    local pages = {}
    for i = 0, 2 do
        pages[i] = TzNode:node()
        pages[i]:setPosition(Point(300 * i, 0))
        pages[i]:setContentSize(Size(300, 100))
        if i == 0 then box:addChild(pages[i]) elseif i == 1 then box:addChild(pages[i], 0)
        else box:addChild(pages[i], 0, 9) end
    end
    box:setContentSize(Size(900, 100))
    check_eq(box:getPageCount(), 3)
    check_eq(box:isPageFirstTimeSelected(0), false)
    check_eq(box:isPageFirstTimeSelected(1), true)
    check_eq(box:isPageFirstTimeSelected(99), true)
    box:canclePageSelectedFlag(0)
    check_eq(box:isPageFirstTimeSelected(0), true)

    box:setOffset(Point(600, 0))
    check_eq(box:getPageIndex(), 2)
    box:removeChild(pages[2], true)
    check_eq(box:getPageCount(), 2)
    box:removeAllChildrenWithCleanup(true)
    check_eq(box:getPageCount(), 0)
    check_eq(box:isPageFirstTimeSelected(0), true)

    local before = host.handlers()
    box:luaSetSelectorOnScrollToNext(function() end)
    box:luaSetSelectorOnScrollToPrevious(function() end)
    box:luaSetSelectorOnScrollToNext(function() end)
    check_eq(host.handlers(), before + 2)
    host.step(12)
    box:removeFromParentAndCleanup(true)
    box = nil
    collectgarbage()
    host.step(2)
    check_eq(host.handlers(), before)
end)

test("a page hint binds a paged box, or is nil without its dot images", function()
    local hint = TzPageHint:hintWithType(EnumPgaeHintTypeHorizontal)
    if hint == nil then
        -- The scenario data holds no skins.
        check_eq(TzPageHint:hintWithType(EnumPageHintTypeVertical), nil)
        return
    end
    local box = TzPageScrollBox:boxWithWidthHeight(300, 100)
    gGBL():addChild(box)
    gGBL():addChild(hint)
    check_eq(hint:getBoundPageScrollBox(), nil)
    hint:setBoundPageScrollBox(box)
    check_eq(hint:getBoundPageScrollBox(), box)
    hint:setBoundPageScrollBox(nil)
    check_eq(hint:getBoundPageScrollBox(), nil)
    host.step()
    hint:removeFromParentAndCleanup(true)
    box:removeFromParentAndCleanup(true)
end)
