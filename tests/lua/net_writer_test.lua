-- The message writer from scripts: construction forms, argument and object texts, and a
-- send without a connection (nothing goes out, nothing fails).

test("every construction form gives a writer", function()
    local forms = {
        DataWriter:new(), DataWriter:new_local(), DataWriter(),
        DataWriter:new("loginServiceImpl.heartBeat"), DataWriter:new_local("a", "b"),
        DataWriter("a", nil), DataWriter:createDW(), DataWriter:createDW("a"),
        DataWriter:createDW("a", "b"),
    }
    check_eq(#forms, 9)
    for i, w in ipairs(forms) do
        check_eq(tolua.type(w), "DataWriter", "form " .. i)
        check_eq(w:getObjStr(), "null\n", "form " .. i)
    end
    check(DataWriter.delete == nil, "scripts cannot delete a writer")
    -- new gives the script the object; hand those two to the collector.
    tolua.takeownership(forms[1])
    tolua.takeownership(forms[4])
end)

test("createDW gives a copy the script engine collects", function()
    local w = DataWriter:createDW()
    local owned = tolua.releaseownership(w)
    check(owned, "the copy belongs to the collector")
    tolua.takeownership(w)
end)

test("the data object composes one argument", function()
    local w = DataWriter("pkService.move")
    w:setStrData("name", "p1")
    w:setIntData("x", -3)
    w:setUintData("y", 4000000000)
    w:setBoolData("ok", true)
    w:setDoubleData("r", 1.5)
    w:setStrData(nil, "ignored")
    w:setStrData("gone", nil)
    check_eq(w:getObjStr(), '{"name":"p1","ok":true,"r":1.50,"x":-3,"y":4000000000}\n')
    w:addStr(w:getObjStr())
    w:addInt(5, "name is ignored")
    w:addUint(7)
    w:addBool(false)
    w:addDouble(0.25)
    w:addStr(nil)
    w:setSrId("pkService.move")
    w:setRqId(nil)
    w:send(false)
    w:send(true)
    check(not string.find(host.log(), "not sent", 1, true))
end)

test("wrong arguments are script errors", function()
    local w = DataWriter()
    check_error(function() w:addInt("five") end, "error in function 'addInt'.")
    check_error(function() w:send() end, "error in function 'send'.")
    check_error(function() w:setIntData("k") end, "error in function 'setIntData'.")
    check_error(function() DataWriter.addStr(nil, "x") end, "invalid 'self' in function 'addStr'")
end)

test("an over-long request is dropped with a log line", function()
    host.clear_log()
    local w = DataWriter()
    w:addStr(string.rep("x", 4083))
    w:send(false)
    check(string.find(host.log(), "not sent", 1, true), "logged")
end)
