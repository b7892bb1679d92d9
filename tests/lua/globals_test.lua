-- The global functions of the script API.
test("the root scene and its three layers", function()
    check(gGS() ~= nil, "the root scene runs")
    check_eq(gGBL():getTag(), 1)
    check_eq(gGML():getTag(), 2)
    check_eq(gGTL():getTag(), 3)
    check_eq(gWndWidth(), 800)
    check_eq(gWndHeight(), 480)
    check_eq(gX(7) + gY(-2), 5)
end)

test("node geometry helpers", function()
    local parent, child = TzNode:node(), TzNode:node()
    setSize(parent, 101, 51)
    check_eq(getNSzie(parent).width, 101)
    centerToNode(parent, child)
    local p = getPos(child)
    check_eq(p.x, 50)
    check_eq(p.y, 25)
    check_eq(child:getAnchorPoint().x, 0.5)
    setPos(child, 3, 4)
    setAP(child, 0.25, 1)
    check_eq(getPos(child).y, 4)
    check_eq(child:getAnchorPoint().x, 0.25)
    setPos(nil, 1, 1)
    check_eq(getPos(nil).x, 0, "a null node gives a zero point")
    check_eq(getNSzie(nil).height, 0)
end)

test("uiByStrAPare walks tags joined by _", function()
    local root, a, b = TzNode:node(), TzNode:node(), TzNode:node()
    root:addChild(a, 0, 3)
    a:addChild(b, 0, 12)
    check_eq(uiByStrAPare("", root), root)
    check_eq(uiByStrAPare("3", root), a)
    check_eq(uiByStrAPare("3_12", root), b)
    check_eq(uiByStrAPare("3_99", root), nil)
    check_eq(uiByStrAPare("3_-1", root), nil)
    check_eq(uiByStrAPare("1", gGS():getUINode()), gGBL())
    check_eq(uiByStrAPare("1", TzBaseScene:getRunningScene():getUINode()), gGBL())
end)

test("moveTo runs the engine's action", function()
    local node = TzNode:node()
    gGBL():addChild(node)
    moveTo(node, 30, 60, 1)
    host.step(15)
    check_eq(node:getPosition().x, 15)
    host.step(15)
    check_eq(node:getPosition().y, 60)
    node:removeFromParentAndCleanup(true)
end)

test("colours", function()
    local expected = {
        {colorWhite, 255, 255, 255, 255}, {colorBlack, 0, 0, 0, 160}, {colorRed, 255, 0, 0, 255},
        {colorGreen, 60, 255, 0, 255}, {colorSkyBlue, 0, 252, 255, 255},
        {colorOrange, 255, 132, 0, 123}, {colorYellow, 255, 252, 0, 255},
        {colorPurple, 228, 0, 255, 255}, {colorBlue, 165, 177, 191, 255},
        {colorDeepBlue, 0, 132, 255, 255}, {colorLightYellow, 186, 155, 96, 255},
        {colorGray, 134, 134, 134, 255}, {colorTransparent, 255, 255, 255, 0},
    }
    for i, e in ipairs(expected) do
        local c = e[1]()
        check(c.r == e[2] and c.g == e[3] and c.b == e[4] and c.a == e[5], "colour " .. i)
    end
end)

test("text, numbers, files and logging", function()
    check_eq(luaAnd(12, 10), 8)
    check_eq(luaOr(12, 3), 15)
    check_eq(luaAnd(-1, 255), 255)
    check(isEqualStr("ab", "ab") and not isEqualStr("ab", "abc"))
    check(not isEqualStr(nil, "a") and not isEqualStr("a", nil))
    check_eq(getRealText("copy"):getData(), "copy")
    check_eq(getRealText(nil):length(), 0)
    check_error(function() isANULLXml(nil) end, "error in function 'isANULLXml'.")
    check(isFileExists(host.data_dir() .. "/data/tip.txt"))
    check(not isFileExists(nil) and not isFileExists(host.data_dir() .. "/nothing"))
    local path = host.scratch_dir() .. "/doomed.txt"
    io.open(path, "w"):close()
    deleteFile(path)
    deleteFile(nil)
    check(not isFileExists(path))
    host.clear_log()
    luaLog("100% sure %d %s")
    luaLog(nil)
    check_eq(host.log(), "100% sure %d %s\n")
    check_eq(getDefaultFontName(), "\203\206\204\229")
    check_eq(getFontSize(12), 18, "800 x 480 is class 1: 1.5 x")
end)

test("getAniNode wraps a frame animation in an animation node", function()
    check_eq(getAniNode(1, 1), nil, "no such animation")
    local node = getAniNode(9009, 9009)
    check(node ~= nil and node:getAnimation() ~= nil)
    local fast = getAniNode(9009, 9009, 20, true)
    gGBL():addChild(fast)
    host.step(3)
    fast:removeFromParentAndCleanup(true)
end)

test("showMsg rises a message on the top layer and then removes it", function()
    local function count()
        local children = gGTL():getChildren()
        return children and children:count() or 0
    end
    local before = count()
    showMsg("hello 100%")
    showMsg(nil)
    check_eq(count(), before + 1)
    host.step(60)  -- 1.0 s rise, 0.7 s wait
    check_eq(count(), before)
end)

test("createTextBoxWithParser makes a text box that reads markup", function()
    local box = createTextBoxWithParser(200, 80)
    check(box ~= nil and box:getParserDelegate() ~= nil)
    local sized = createTextBoxWithParser(200, 80, "DejaVu Sans", 12)
    check(sized ~= nil)
    sized:setText("plain text")
    check_eq(sized:getText(), "plain text")
end)

test("web requests and pages without a target do nothing", function()
    requestFromWeb("http://127.0.0.1:1/")  -- refused at once: nothing to report
    openUrl(nil)
end)
