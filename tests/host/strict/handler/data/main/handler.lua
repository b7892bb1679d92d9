-- A button in the bottom-left corner whose click handler fails.
local function onClicked()
    local missing = nil
    return missing.field
end

function gSetAndroid()
    local button = TzButton:button(EnumBtnType9Atlas)
    button:setContentSize(Size(100, 100))
    setPos(button, 0, 0)
    button:luaSetSelectorOnClicked(onClicked)
    gGTL():addChild(button)
    luaLog("button ready")
end
