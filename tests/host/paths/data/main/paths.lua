-- Logs the sizes the image calls give for one path: the data folder holds an 8 x 6
-- img/dot.png, the update folder a 4 x 2 one. Run from any working directory.
local function logSize(what, node)
    local size = node and node:getContentSize()
    luaLog(string.format("%s %d x %d", what, size and size.width or -1, size and size.height or -1))
end

function gSetAndroid()
    logSize("createImage", TzImage:createImage("img/dot.png"))
    logSize("createImageEx", TzImage:createImageEx("img/dot.png"))
    local button = TzButton:button(0)
    button:setBackgroundImage("img/dot.png")
    logSize("setBackgroundImage", button)
    gGTL():addChild(button)
end
