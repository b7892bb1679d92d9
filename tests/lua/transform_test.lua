-- Transforms through the bindings: every toolkit node reads back what was set, on a plain
-- node as on a derived widget and a picture.

test("scale, rotation, opacity, tint and z read back on any toolkit node", function()
    local parent = TzNode:node()
    gGTL():addChild(parent)
    local nodes = {TzNode:node(), TzLabel:labelWithStringFont("A", getDefaultFontName(), 12),
        TzImage:createImage(host.data_dir() .. "/../../../examples/demo/img/logo.png")}
    for i, node in ipairs(nodes) do
        check(node, "node " .. i)
        parent:addChild(node, 0, i)
        node:setScale(1.5)
        check_eq(node:getScale(), 1.5)
        node:setScaleX(-1)
        node:setScaleY(2)
        check_eq(node:getScaleX(), -1)
        check_eq(node:getScaleY(), 2)
        node:setRotation(45)
        check_eq(node:getRotation(), 45)
        node:setOpacity(127.6)
        check_eq(node:getOpacity(), 128)
        node:setOpacity(1000)
        check_eq(node:getOpacity(), 255)
        node:setTint(Color4B:new_local(10, 20, 30, 40))
        local tint = node:getTint()
        check_eq(tint.r .. "," .. tint.g .. "," .. tint.b .. "," .. tint.a, "10,20,30,255")
        node:setZOrder(10 - i)
        check_eq(node:getZOrder(), 10 - i)
    end
    -- Highest z drawn last.
    local first = tolua.cast(parent:getChildren():objectAtIndex(0), "TzNode")
    check_eq(first:getTag(), 3)
    local image = nodes[3]
    check_eq(image:getScaleToSize(), false)
    image:setScaleToSize(true)
    check_eq(image:getScaleToSize(), true)
    host.step(2)
    parent:removeFromParentAndCleanup(true)
end)
