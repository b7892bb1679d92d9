-- Buttons through the bindings: factories, the setTitle overloads, the click handler's
-- ownership. Taps, skins and drawing are tested in C++ (tests/unit/ui/TzButtonTest.cpp);
-- the scenario data holds no skins, so nothing here loads a picture.

test("factories give plain, typed and animated buttons", function()
    local plain = TzButton:button()
    check(plain ~= nil)
    check_eq(plain:getContentSize().width, 0)
    check_eq(plain:getIsTouchenabled(), true)
    check_eq(plain:getTouchForce(), false)
    plain:setTouchForce(true)
    check_eq(plain:getTouchForce(), true)

    local typed = TzButton:button(EnumBtnType9Atlas)  -- no skin files here: no frames
    check_eq(typed:getContentSize().width, 0)
    typed:setButtonType()
    typed:setButtonType(EnumBtnTypeNormalImg)

    local animated = TzButton:create(9009, 9009)
    check(animated:getContentSize().width > 0)
    check(animated:getContentSize().width < 800)
    check_eq(animated:getIsTouchenabled(), true)
    local timed = TzButton:create(9009, 9009, 5)
    check_eq(timed:getContentSize().width, animated:getContentSize().width)

    local missing = TzButton:create(4242, 1)
    check(missing ~= nil, "the button comes back without its animation")
    check_eq(missing:getContentSize().width, 800)
    check_eq(missing:getIsTouchenabled(), false)

    check_eq(TzButton:getCurClickButton(), nil)
    check_error(function() TzButton:button("x") end, "error in function 'button'.")
    check_error(function() TzButton:create(1) end, "error in function 'create'.")
end)

test("one string is an image path; text titles take a font and a size", function()
    local b = TzButton:button()
    b:setTitle("Play")  -- no such picture: no title, no size
    check_eq(b:getContentSize().width, 0)
    b:setTitle("Play", Rect(0, 0, 10, 10))
    check_eq(b:getContentSize().width, 0)

    b:setTitle("Play", "DejaVu Sans", 20)
    local width = b:getContentSize().width
    check(width > 20)
    b:setTitle("Play again", "DejaVu Sans", 20, Color4B(255, 0, 0, 255))
    check(b:getContentSize().width > width)
    check_error(function() b:setTitle("Play", 3) end, "error in function 'setTitle'.")

    b:setBackgroundImage("none.png")
    b:setBackgroundImage("none.png", Rect(0, 0, 4, 4))
    b:setSelectedImage("none.png")
    b:setSelectedImage("none.png", Rect(0, 0, 4, 4))
    b:setUnderlineVisibled(true)
    b:setTouchRectScale(2, 2)
    b:setMusicPath("openWindow.mp3")
    b:setLuaFunction("onPlay")
    b:setSelect(true)
    gGBL():addChild(b)
    host.step()
    b:removeFromParentAndCleanup(true)
end)

test("the button owns its click handler and releases it", function()
    local before = host.handlers()
    local b = TzButton:button()
    gGBL():addChild(b)
    b:luaSetSelectorOnClicked(function(tag) end)
    check_eq(host.handlers(), before + 1)
    b:luaSetSelectorOnClicked(function(tag) end)
    check_eq(host.handlers(), before + 1, "the first one is released")
    check_error(function() b:luaSetSelectorOnClicked(1) end,
        "error in function 'luaSetSelectorOnClicked'.")
    b:removeFromParentAndCleanup(true)
    host.step()
    check_eq(host.handlers(), before, "released with the button")
end)

test("each press restarts the 0.8 s press timer; a longer press does not click", function()
    local b = TzButton:button()
    b:setTitle("Play", "DejaVu Sans", 20)
    b:setPosition(100, 100)
    gGBL():addChild(b)
    local size = b:getContentSize()
    local x, y = 100 + size.width / 2, 480 - (100 + size.height / 2)  -- view points
    local clicks = 0
    b:luaSetSelectorOnClicked(function() clicks = clicks + 1 end)
    host.step()
    local function press(frames)  -- down for `frames` frames, then up
        host.touch("began", 1, x, y)
        host.step(frames)
        host.touch("ended", 1, x, y)
        host.step()
    end
    press(1)
    check_eq(clicks, 1, "a tap")
    host.step(16)
    press(7)  -- starts 0.6 s after the first: the first press's timer must not end it
    check_eq(clicks, 2, "a quick second tap")
    host.step(30)
    press(25)
    check_eq(clicks, 2, "held longer than 0.8 s")
    b:removeFromParentAndCleanup(true)
    host.step()
end)
