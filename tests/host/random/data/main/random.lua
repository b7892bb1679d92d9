-- Squares of chance colours at chance places, and the clock's date: the same picture on
-- every run with the same seed and clock start.
function gSetAndroid()
    for i = 1, 40 do
        local square = TzNode:node()
        square:setContentSize(Size:new_local(math.random(10, 60), math.random(10, 60)))
        square:setPosition(math.random(0, 760), math.random(0, 440))
        square:setBackgroundColor(Color4B:new_local(math.random(0, 255), math.random(0, 255),
                                                    math.random(0, 255), 255))
        gGTL():addChild(square)
    end
    luaLog("random: " .. os.date("!%Y-%m-%d %H:%M:%S") .. " " .. os.time() .. " " .. math.random(1000))
end
