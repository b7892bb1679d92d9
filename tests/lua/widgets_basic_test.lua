-- Images, labels, the animation node and the activity indicator through the bindings.

-- Pictures that load stay in the engine's texture cache until the process ends, which the
-- leak checker of the sanitizer run reports; the loading paths are tested in C++, the
-- bindings' overloads and results here.
test("image factories take a path and an optional rectangle and give nil on failure", function()
    check_eq(TzImage:createImage(nil), nil)
    check_eq(TzImage:createImage("no/such.png"), nil)
    check_eq(TzImage:createImage("no/such.png", Rect(0, 0, 30, 20)), nil)
    check_eq(TzImage:createImageEx("nothing.png"), nil)
    check_eq(TzImage:createImageEx("nothing.png", Rect(0, 0, 5, 6)), nil)
    check_eq(TzImage:createImageEx("../escapes.png"), nil)
    check_error(function() TzImage:createImage("x.png", 3) end, "error in function 'createImage'.")
end)

test("a label renders its text and keeps its colours", function()
    local label = TzLabel:labelWithStringFont("Hello", "DejaVu Sans", 20)
    check(label ~= nil)
    check_eq(label:getText(), "Hello")
    local width = label:getContentSize().width
    check(width > 0)
    label:setText("Hello, world")
    check_eq(label:getText(), "Hello, world")
    check(label:getContentSize().width > width)
    label:setColor(Color4B(255, 0, 0, 255))
    label:setDoubleRenderWithColor(Color4B(0, 0, 255, 255))
    gGBL():addChild(label)
    host.step()
    label:draw()  -- outside a frame: draws nowhere, breaks nothing
    label:removeFromParentAndCleanup(true)
    check_eq(TzLabel:labelWithStringFont("x", "DejaVu Sans", 0), nil)
    local empty = TzLabel:labelWithStringFont("", "DejaVu Sans", 20)
    check_eq(empty:getContentSize().width, 0)
end)

test("animation nodes start empty and full-screen", function()
    local node = TzAnimationNode:node()
    check_eq(node:getAnimation(), nil)
    check_eq(node:getContentSize().width, 800)
    local none = TzAnimationNode:nodeWithAnimation(nil)
    check_eq(none:getAnimation(), nil)
    none:setAnimation(nil)
    gGBL():addChild(none)
    host.step()
    none:removeFromParentAndCleanup(true)
end)

test("the activity indicator shows, closes and times out after 10 seconds", function()
    local indicator = TzActivityIndicator:getSingleton()
    check(indicator == TzActivityIndicator:getSingleton(), "one indicator")
    check_eq(indicator:init(), false, "set up once, by the root scene")
    check_eq(indicator:getIsTouchenabled(), false)

    indicator:showWithText("login")
    check_eq(indicator:getIsTouchenabled(), true)
    host.step(290)  -- 9.67 s
    check_eq(indicator:getIsTouchenabled(), true)
    host.step(12)
    check_eq(indicator:getIsTouchenabled(), false, "closed by the timeout")

    indicator:show(1)
    check_eq(indicator:getIsTouchenabled(), true)
    host.step(31)
    check_eq(indicator:getIsTouchenabled(), false)

    indicator:show()
    indicator:close()
    check_eq(indicator:getIsTouchenabled(), false)

    indicator:show()
    TzActivityIndicator:purgeSingleton()
    local fresh = TzActivityIndicator:getSingleton()
    check_eq(fresh:getIsTouchenabled(), false)
    host.step()
end)

test("a role node is a plain node that holds no role", function()
    local plain = TzRoleNode:node()
    check_eq(tolua.type(plain), "TzRoleNode")
    check_eq(plain:getRole(), nil)
    local withRole = TzRoleNode:nodeWithRole(nil)
    check_eq(tolua.type(withRole), "TzRoleNode")
    withRole:setRole(nil)
    check_eq(withRole:getRole(), nil)
    check_error(function() withRole:setRole(plain) end, "error in function 'setRole'.")
    gGBL():addChild(withRole)
    host.step()
    withRole:removeFromParentAndCleanup(true)
end)

test("the fonts the game names resolve silently", function()
    for _, font in ipairs({getDefaultFontName(), "STHeiti-Light", "MarkerFelt-Wide"}) do
        local label = TzLabel:labelWithStringFont("Hi \229\173\151", font, 20)
        check(label ~= nil and label:getContentSize().width > 0, "a label drawn in " .. font)
    end
    local box = TzTextBox:boxWithWidthHeight(200, 60)  -- its default font is MarkerFelt-Wide
    box:setText("text")
    -- The whole run's log: the start-up's default-font texts count too.
    local log = host.log()
    check(not log:find("font name is not UTF-8", 1, true), log)
    check(not log:find("is not installed", 1, true), log)
end)
