-- The script API table: every class with its script base and its function names, every
-- constant and every global function. Each new class's functions are added here as the
-- class lands.

-- Class, script base ("" = none of ours), functions (overloads share one name).
local classes = {
    {"TzNode", "Layer", {"node", "setBackgroundColor", "getBackgroundColor",
        "setIsTouchEnabled", "getIsTouchenabled", "setTag", "getTag", "setIsVisible",
        "getIsVisible", "setAnchorPoint", "getAnchorPoint", "setPosition", "getPosition",
        "setContentSize", "getContentSize", "addChild", "removeFromParentAndCleanup",
        "removeChild", "removeChildByTag", "removeAllChildrenWithCleanup", "getChildren",
        "getChildByTag", "setScale", "getScale", "setScaleX", "getScaleX", "setScaleY",
        "getScaleY", "setRotation", "getRotation", "setOpacity", "getOpacity", "setTint",
        "getTint", "setZOrder", "getZOrder"}},
    {"VNSlider", "", {}},
    {"TzScrollBox", "TzNode", {"addChild", "boxWithWidthHeight", "getChildByTag", "getChildren",
        "getContentSize", "getHeight", "getIncreaseRender", "getOffset", "getScrollHorizontal",
        "getScrollVertical", "getVisibleHorizontalSlider", "getVisibleVerticalSlider", "getWidth",
        "removeAllChildrenWithCleanup", "removeChild", "removeChildByTag", "setContentSize",
        "setIncreaseRender", "setOffset", "setScrollHorizontal", "setScrollVertical",
        "setVisibleHorizontalSlider", "setVisibleVerticalSlider"}},
    {"TzActivityIndicator", "TzNode", {"close", "getSingleton", "init", "purgeSingleton", "show",
        "showWithText"}},
    {"TzAnimationNode", "TzNode", {"getAnimation", "node", "nodeWithAnimation", "setAnimation"}},
    {"TzNavigationController", "Ref", {
        "setRootWindowController", "pushWindowController", "popWindowController",
        "addWindowController", "removeTopWindowController", "removeWindowController",
        "removeWindowControllerByTag", "removeAllWindowControllers",
        "bringWindowControllerToTop", "rootWindowController", "topWindowController",
        "getWindowControllerByTag", "getWindowControllers", "bindScene"}},
    {"TzBaseScene", "Scene", {"getRunningScene", "scene", "getUINode", "getNavigationController"}},
    {"TzButton", "TzNode", {"button", "create", "getCurClickButton", "getTouchForce",
        "luaSetSelectorOnClicked", "setBackgroundImage", "setButtonType", "setLuaFunction",
        "setMusicPath", "setSelect", "setSelectedImage", "setTitle", "setTouchForce",
        "setTouchRectScale", "setUnderlineVisibled"}},
    {"TzDragNode", "TzNode", {"getDragEnabled", "getFrameVisibled", "luaSetSelectorOnDragBegin",
        "luaSetSelectorOnDragEnd", "node", "setContentSize", "setDragEnabled", "setFrameType",
        "setFrameVisibled", "setFrameWithFile"}},
    {"TzEdit", "TzNode", {"attachWithIME", "canAttachWithIME", "canDetachWithIME",
        "deleteBackward", "detachWithIME", "edit", "editWithFont", "getBottomColor", "getCharCount",
        "getContentText", "getFontColor", "getIsInputing", "getIsNumberText", "getIsPasswordText",
        "getKeyboardType", "getLiftHeight", "getMaxCharCount", "getMinCharCount",
        "getReturnKeyType", "insertText", "luaSetSelectorOnBeginInput", "luaSetSelectorOnEndInput",
        "luaSetSelectorOnInsertText", "setAutoLift", "setBottomColor", "setContentText",
        "setFontColor", "setIsNumberText", "setIsPasswordText", "setKeyboardType",
        "setLiftHeight", "setMaxCharCount", "setMinCharCount", "setPlaceHolder",
        "setReturnKeyType"}},
    {"TzImage", "TzNode", {"createImage", "createImageEx", "getTransform", "setFlipX", "setFlipY",
        "setImage", "setTransform", "setScaleToSize", "getScaleToSize"}},
    {"TzLabel", "TzNode", {"draw", "getText", "labelWithStringFont", "setColor",
        "setDoubleRenderWithColor", "setText"}},
    {"TzListBox", "TzScrollBox", {"addItem", "boxWithWidthHeight", "getItems", "getSelectedItem",
        "insertItemAtIndex", "itemCount", "luaSetSelectorOnItemSelected",
        "luaSetSelectorOnItemUnSelected", "luaSetSelectorOnScrollToEnd", "removeAllItems",
        "removeItem", "removeItemAtIndex", "setSelectItem"}},
    {"TzMultiPage", "TzNode", {"addPage", "getChildByTag", "getCurrentPage", "getPageWithIndex",
        "getPageWithTag", "isPageFirstTimeSelected", "luaSetSelectorOnPageSelected",
        "pageWithType", "selectPageWithIndex", "selectedPageIndex", "setContentSize",
        "setTitleAtPage"}},
    {"TzPageHint", "TzNode", {"getBoundPageScrollBox", "hintWithType", "setBoundPageScrollBox"}},
    {"TzPageScrollBox", "TzScrollBox", {"addChild", "boxWithWidthHeight", "canclePageSelectedFlag",
        "getPageCount", "getPageIndex", "getPageSize", "isPageFirstTimeSelected",
        "luaSetSelectorOnScrollToNext", "luaSetSelectorOnScrollToPrevious",
        "removeAllChildrenWithCleanup", "removeChild", "setPageSize"}},
    {"TzRoleNode", "TzNode", {"node", "nodeWithRole", "setRole", "getRole"}},
    {"TzTable", "TzNode", {"cellForRowAndColumn", "getColumnsWidth", "getHeightForRow",
        "getNumberOfColumns", "getNumberOfRows", "getRowsHeight", "getWidthForColumn",
        "reflashData", "setHeightForRow", "setNumberOfColumns", "setNumberOfRows",
        "setWidthForColumn", "table"}},
    {"TzTableCell", "TzDragNode", {"boundForTable", "cell", "getColumnIndex", "getRowIndex",
        "setColumnIndex", "setRowIndex"}},
    {"TzTableBox", "TzPageScrollBox", {"addTable", "boxWithWidthHeight", "getTableByIndex",
        "removeAllTables", "removeTable", "removeTableByIndex"}},
    {"TzTextAtlas", "", {}},
    {"TzTextParserDelegate", "", {}},
    {"TzTextBoxDelegate", "", {}},
    {"TzTextBox", "TzScrollBox", {"addLine", "addText", "boxWithWidthHeight",
        "boxWithWidthHeightFont", "getCharCount", "getIsInputing", "getKeyboardType",
        "getLineCount", "getMaxCharCount", "getParserDelegate", "getReturnKeyType", "getText",
        "getTextControl", "luaSetSelectorOnBeginInput", "luaSetSelectorOnEndInput",
        "luaSetSelectorOnInsertText", "removeTopLine", "setInputEnabled", "setKeyboardType",
        "setMaxCharCount", "setParserDelegate", "setReturnKeyType", "setText", "stopInput"}},
    {"TzText", "TzNode", {"addImageButton", "addNormalImage", "addNormalText", "addTextButton",
        "attachWithIME", "canAttachWithIME", "canDetachWithIME", "clear", "deleteBackward",
        "detachWithIME", "getCharCount", "getKeyboardType", "getMaxCharCount", "getReturnKeyType",
        "getTextHeight", "insertText", "setKeyboardType", "setMaxCharCount", "setReturnKeyType",
        "text", "textWithWidth", "textWithWidthFont"}},
    {"TzWindow", "TzNode", {
        "window", "setContentSize", "setTitle", "setTitleWithImage",
        "setAutoCloseOnTouchSpace", "setBackButtonVisibled", "setBackButtonSelector",
        "setCloseButtonVisibled", "setCloseButtonSelector", "setFrameVisibled",
        "luaSetSelectorOnClose", "luaSetSelectorOnTouched"}},
    {"TzWindowController", "Ref", {
        "controllerWithWindow", "luaSetSelectorOnEvent", "setTag", "getTag", "getWindow",
        "bindNavigationController", "cleanup"}},
    {"LuaData", "Ref", {"getSingleton", "purgeSingleton", "loadLua", "loadLuaWithIniFile",
        "addPreLoadLua", "luaSetSelectorOnRecvData", "setDataTransStream", "getDataTransStream"}},
    {"LuaReCall", "Ref", {"getSingleton", "purgeSingleton", "setnID", "getnID", "setuID",
        "getuID", "setText", "getText", "getszText", "reCall"}},
    {"DataReader", "Ref", {"createDR", "readJson", "isMember", "getJsonStr", "getSrvTime",
        "isReturnMsg", "getGroupCString", "getGroupString", "getGroupInt", "getGroupUInt",
        "getGroupDouble", "getGroupBool", "isGroupNull", "getArraySize", "getDataReader",
        "getCStrCmdID"}},
    {"DataWriter", "", {"new", "new_local", "createDW", "setSrId", "setRqId", "setStrData",
        "setIntData", "setUintData", "setBoolData", "setDoubleData", "addStr", "addInt", "addUint",
        "addBool", "addDouble", "getObjStr", "send"}},
    {"BusinessMsg", "TzMessageCenterDelegate", {"connect", "disConnect", "getData",
        "getDisConnectReason", "getErrorCode", "getSingleton", "luaRCMD", "purgeSingleton",
        "unregistStrCommand"}},
    {"menuList", "TzWindow", {"createMenu", "luasetSelector", "newStringList"}},
    {"ChesData", "", {"new", "new_local"}},
    {"UserResult", "", {}},
    {"DataKeeper", "DataReader", {"new", "new_local", "readSpeJson", "parserCmd", "parserOpen",
        "parserMove", "parserFired", "parserBox", "parserFirst", "parserLev", "getCmd", "setCmd",
        "getFirst", "setFirst", "getBoxPos", "setBoxPos", "getBoxLev", "setBoxLev", "getOpenPos",
        "setOpenPos", "getOpendata", "setOpendata", "getMoveBeginPos", "setMoveBeginPos",
        "getMoveEndPos", "setMoveEndPos", "getEndPosData", "setEndPosData", "getArtilleryPos",
        "setArtilleryPos", "getArtilleryTargetPos", "setArtilleryTargetPos", "getArtilleryLev",
        "setArtilleryLev", "getMoney", "setMoney", "isResult", "getResultType", "getResultData",
        "getFiredChessSize", "chessDataByIndex"}},
    {"chess", "TzNode", {
        "createChess", "init", "showBack", "setChessData", "getChessData", "chessPos",
        "getData", "setStatus", "getStatus", "setLev", "getLev", "getChessColor",
        "getSuitType", "getEffectIndex", "open", "openWithDeath", "death", "moveTo",
        "setDelayData", "showFire", "showEffect", "showFightEffect", "showRadarFade",
        "showPreTempData", "showChangeMir", "setLeftStep", "getLeftStopCount", "showLeftStep",
        "setEffectTRDir", "setFireTRDir", "setSourcePos", "getSourcePosX", "getSourcePosY",
        "changeDrawOrder", "setPosForText", "changeDrawOrderToLine", "setSuit",
        "setUserCurColor", "setUserCurOrder"}},
    {"TypeCast", "Ref", {"toChess", "toNunNode", "toButton", "toLabel", "toImage", "toEdit",
        "toSingleFrameAni", "toTimeNode", "toMaskNode", "toTextEx", "toTextBox"}},
    {"SingleFrameAni", "TzImage", {"actionLaR", "actionSaB", "actionTaB", "create", "moveTo",
        "rotate"}},
    {"GameStartShow", "TzWindow", {"create", "setFourFighterName", "setTwoFighterName"}},
    {"TwoConfirmationWnd", "TzWindow", {"create", "setCloseLua", "setText"}},
    {"NunNode", "TzNode", {"bulid", "countDown", "create", "setDictionary", "setImgPath",
        "setImgPathEx", "setImgType", "setNum", "setPer", "setTextNum"}},
    -- The native class is a drag node; a TzWindow script base would let scripts call window
    -- functions on an object that is not a window.
    {"TipWindow", "TzDragNode", {"create", "setIcon", "setName", "setTip", "setTipExtern",
        "setBtnList", "setNum", "addBtn", "show", "luaSetReturnSelector"}},
    {"ActionNode", "TzAnimationNode", {"buildNode", "crateFadeNode", "create", "delayBuild",
        "fadeIn", "fadeInOutR", "fadeOut", "getCurActionNode", "setARegion", "setEndLuaRecall",
        "setTime", "startFadeTime"}},
    {"urlParser", "", {"new", "new_local", "delete", "dec2hexChar", "hexChar2dec", "escapeURL",
        "deescapeURL"}},
    {"TextEx", "TzText", {"createTextEx", "delete", "moveTo", "new", "new_local", "setText"}},
    {"Base64Ex", "", {"new", "new_local", "delete", "base64Encode", "base64Decode"}},
    {"TzSciSSorNode", "TzNode", {"new", "new_local", "delete", "create"}},
    {"TimeNode", "TzNode", {"countDown", "createImgTime", "createTextTime", "getcurTimeNode",
        "setImgInfo", "setLuaCallback", "setTime", "setTimeFromat"}},
    {"actionLabel", "TzLabel", {"createActionText", "forPsSpeAction", "moveTo", "showActionUp"}},
    {"TzMaskNode", "TzNode", {"new", "new_local", "delete", "create", "init", "setContentSize",
        "addMaskRect", "removeAllRect"}},
    {"TzScrollBar", "TzNode", {"create", "setImgPath", "setScrollType", "setPercentage",
        "getPercentage", "setLuaRecallFun", "getCurRecallTzsb"}},
    {"TzAudioProcssor", "Ref", {"getSingleton", "purgeSingleton", "playBackgroundMusic",
        "stopBackgroundMusic", "playLastBackgroudMusc", "playEffectMusic", "stopEffect",
        "isMusicExist", "setBackGroundMusicEnable", "setEffectMusicEnable",
        "isBackGroundMusicEnable", "isEffectMusicEnable", "playDelayEffect", "deleteDelayEffect",
        "setMusicVolume", "getMusicVolume", "setEffectVolume", "getEffectVolume"}},
    {"DownLoadInfo", "", {}},
    {"TzHttpProcessor", "Ref", {"getSingleton", "purgeSingleton", "requestFromWeb", "downLoad",
        "setDownRecallFun", "getDownLoadInfo"}},
    {"unZipInfo", "", {}},
    {"TzUnZipProcessor", "Ref", {"getSingleton", "purgeSingleton", "unZip", "setLuaRecallFun",
        "getUnZipInfo", "getUnZipPath"}},
    -- The engine's own types and the root scene.
    {"Point", "", {"new", "new_local"}},
    {"Size", "", {"new", "new_local"}},
    {"Rect", "", {"new", "new_local"}},
    {"Color4B", "", {"new", "new_local"}},
    {"Array", "Ref", {"count", "objectAtIndex"}},
    {"TzString", "", {"new", "new_local", "getData", "length", "isEmpty"}},
    {"GameScene", "TzBaseScene", {}},
    {"ScriptTimer", "", {"cancel", "isActive"}},
    {"Tween", "", {"cancel", "isActive"}},
}

local constants = {
    VNReturnKeyDefault = 0, VNReturnKeyGo = 1, VNReturnKeyGoogle = 2, VNReturnKeyJoin = 3,
    VNReturnKeyNext = 4, VNReturnKeyRoute = 5, VNReturnKeySearch = 6, VNReturnKeySend = 7,
    VNReturnKeyYahoo = 8, VNReturnKeyDone = 9, VNReturnKeyEmergencyCall = 10,
    VNKeyboardTypeDefault = 0, VNKeyboardTypeASCIICapable = 1,
    VNKeyboardTypeNumbersAndPunctuation = 2, VNKeyboardTypeURL = 3, VNKeyboardTypeNumberPad = 4,
    VNKeyboardTypePhonePad = 5, VNKeyboardTypeNamePhonePad = 6, VNKeyboardTypeEmailAddress = 7,
    EnumBtnTypeNormalImg = 0, EnumBtnType9Atlas = 1,
    EnumDisplayLetterbox = 0, EnumDisplayFill = 1,
    EnumFrameTypeRound = 0, EnumFrameTypeLine = 1, EnumFrameTypeListNormal = 2,
    EnumFrameTypeListSelect = 3, EnumFrameTypeNone = 4,
    EnumMultiPageTypeLarge = 0, EnumMultiPageTypeSmall = 1,
    NavigateStyleRightToLeft = 0, NavigateStyleLeftToRight = 1, NavigateStyleBottomToTop = 2,
    NavigateStyleTopToBottom = 3,
    EnumPgaeHintTypeHorizontal = 0, EnumPageHintTypeVertical = 1,
    LuaControllerEventPushEnded = 0, LuaControllerEventPopBegan = 1,
    LuaControllerEventAddEnded = 2, LuaControllerEventRemoveBegan = 3,
    LuaControllerEventBackToSelf = 4,
    LuaData_NULL = 0,
    cfwndWithTwoBtn = 0, cfwndAutoClose = 1,
    timeTypeSecOnly = 0, timeTypeSecAMin = 1, typeSecMinAHour = 2,
    TzSBHorizontal = 0, TzSBVertical = 1,
    httpGetError = 1, httpGetBegin = 2, httpGetIng = 3, httpGetCompleted = 4, httpGetSpeed = 5,
    unZipError = 1, unZipBegin = 2, unZipIng = 3, unZipCompleted = 4,
}

local globals = {"_LTParser", "colorWhite", "colorBlack", "colorRed", "colorGreen",
    "colorSkyBlue", "colorOrange", "colorYellow", "colorPurple", "colorBlue", "colorDeepBlue",
    "colorLightYellow", "colorGray", "colorTransparent", "getDefaultFontName", "getFontSize",
    "gWndWidth", "gWndHeight", "gSetDisplayPolicy", "gGetDisplayPolicy", "gSetBarColor",
    "gVisibleRect", "gSafeRect", "gGBL", "gGML", "gGTL", "gGS", "setPos", "setSize", "setAP",
    "getNSzie", "getPos", "uiByStrAPare", "centerToNode", "gX", "gY", "luaLog", "showMsg",
    "isANULLXml", "getRealText", "isEqualStr", "getAniNode", "createTextBoxWithParser",
    "moveTo", "isFileExists", "requestFromWeb", "luaAnd", "luaOr", "deleteFile", "openUrl"}

local function functionNames(class)
    local names = {}
    for name, value in pairs(class) do
        if type(value) == "function" and not name:find("^[_.]") then names[#names + 1] = name end
    end
    table.sort(names)
    return table.concat(names, " ")
end

test("every class has its script base and exactly its functions", function()
    for _, entry in ipairs(classes) do
        local name, base, expected = entry[1], entry[2], entry[3]
        local class = _G[name]
        check(type(class) == "table", "class " .. name .. " is registered")
        if base ~= "" then
            check(getmetatable(class) == _G[base] or getmetatable(class) == debug.getregistry()[base],
                name .. " derives from " .. base)
        end
        local sorted = {unpack(expected)}
        table.sort(sorted)
        check_eq(functionNames(class), table.concat(sorted, " "), name)
    end
end)

test("every constant has its value", function()
    for name, value in pairs(constants) do
        check_eq(_G[name], value, name)
    end
end)

test("every global function is registered", function()
    for _, name in ipairs(globals) do
        check(type(_G[name]) == "function", name)
    end
end)
