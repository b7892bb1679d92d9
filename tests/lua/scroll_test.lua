-- The scroll box through the bindings: flags, offsets with their clamping, the content
-- size and the children that go into its container. Dragging and coasting are tested in
-- C++, where touches can be pushed frame by frame.

local function new_box()
    local box = TzScrollBox:boxWithWidthHeight(200, 100)
    check(box ~= nil)
    gGBL():addChild(box)
    return box
end

test("a scroll box starts with its viewport as content and both axes on", function()
    local box = new_box()
    check_eq(box:getWidth(), 200)
    check_eq(box:getHeight(), 100)
    check_eq(box:getContentSize().width, 200)
    check_eq(box:getContentSize().height, 100)
    check_eq(box:getScrollHorizontal(), true)
    check_eq(box:getScrollVertical(), true)
    check_eq(box:getVisibleHorizontalSlider(), false)
    check_eq(box:getVisibleVerticalSlider(), false)
    check_eq(box:getIncreaseRender(), true)
    check_eq(box:getIsTouchenabled(), true)

    box:setScrollHorizontal(false)
    box:setScrollVertical(false)
    box:setVisibleHorizontalSlider(true)
    box:setVisibleVerticalSlider(true)
    box:setIncreaseRender(false)
    check_eq(box:getScrollHorizontal(), false)
    check_eq(box:getScrollVertical(), false)
    check_eq(box:getVisibleHorizontalSlider(), true)
    check_eq(box:getVisibleVerticalSlider(), true)
    check_eq(box:getIncreaseRender(), false)
    host.step()
    box:removeFromParentAndCleanup(true)
end)

test("offsets are clamped into the content", function()
    local box = new_box()
    box:setContentSize(Size(600, 300))
    local cases = {
        {Point(1000, -5), 400, 0},
        {Point(-20, 500), 0, 200},
        {Point(150, 75), 150, 75},
    }
    for _, case in ipairs(cases) do
        box:setOffset(case[1])
        check_eq(box:getOffset().x, case[2])
        check_eq(box:getOffset().y, case[3])
    end
    -- Content smaller than the viewport: the negative differences.
    box:setContentSize(Size(50, 40))
    check_eq(box:getOffset().x, -150)
    check_eq(box:getOffset().y, -60)
    host.step(12)
    box:removeFromParentAndCleanup(true)
end)

test("children go into the container; removing them all resets the content size", function()
    local box = new_box()
    local a, b, c = TzNode:node(), TzNode:node(), TzNode:node()
    box:addChild(a)
    box:addChild(b, 1)
    box:addChild(c, 2, 9)
    check_eq(box:getChildren():count(), 3)
    check(box:getChildByTag(9) == c)
    box:removeChildByTag(9, true)
    box:removeChild(a, true)
    check_eq(box:getChildren():count(), 1)
    box:setContentSize(Size(400, 400))
    box:removeAllChildrenWithCleanup(true)
    check_eq(box:getChildren():count(), 0)
    check_eq(box:getContentSize().width, 200)
    check_eq(box:getContentSize().height, 100)
    host.step()
    box:removeFromParentAndCleanup(true)
end)

test("the box factory checks its arguments", function()
    check_error(function() TzScrollBox:boxWithWidthHeight("wide") end,
        "error in function 'boxWithWidthHeight'.")
end)
