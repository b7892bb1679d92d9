-- The script lists: what runs, in what order, and what happens after a list.
local lists = host.data_dir() .. "/lists/"

test("the main list ran at start-up and gSetAndroid came after it", function()
    check_eq(main_runs, 1)
    check_eq(android_calls, 1)
end)

test("only existing scripts of a list run, in order, CR LF or LF", function()
    list_order = nil
    host.clear_log()
    LuaData:getSingleton():loadLuaWithIniFile(lists .. "mixed.lst", "lists/")
    check_eq(list_order, "second;first;")
    check(host.log():find("sssssssssssssssss true\n", 1, true), "the list ends with its log line")
end)

test("a failing script is reported and the list goes on", function()
    list_order = nil
    host.clear_log()
    LuaData:getSingleton():loadLuaWithIniFile(lists .. "broken.lst", "lists/")
    check_eq(list_order, "first;")
    local log = host.log()
    check(log:find("broken on purpose", 1, true), "the error is logged")
    check(log:find("stack traceback", 1, true), "with a traceback")
end)

test("a missing list or prefix does nothing", function()
    list_order = nil
    host.clear_log()
    LuaData:getSingleton():loadLuaWithIniFile(lists .. "absent.lst", "lists/")
    LuaData:getSingleton():loadLuaWithIniFile(nil, "lists/")
    LuaData:getSingleton():loadLuaWithIniFile(lists .. "mixed.lst", nil)
    check_eq(list_order, nil)
    check(host.log():find("sssssssssssssssss", 1, true), "a missing list still ends like a list")
end)

test("after a list the language texts are read again", function()
    check_eq(_LTParser("k1"), "Hello again")
    local dir = host.scratch_dir() .. "/update/data"
    os.execute("mkdir -p '" .. dir .. "'")
    local file = assert(io.open(dir .. "/tip.txt", "w"))
    file:write('"k1" = "Updated"\n')
    file:close()
    check_eq(_LTParser("k1"), "Hello again", "the tables stay until a list ran")
    LuaData:getSingleton():loadLuaWithIniFile(lists .. "mixed.lst", "lists/")
    check_eq(_LTParser("k1"), "Updated", "the update folder's file wins")
    os.remove(dir .. "/tip.txt")
    LuaData:getSingleton():loadLua()
    check_eq(_LTParser("k1"), "Hello again")
end)

test("LuaReCall keeps ids and text", function()
    local r = LuaReCall:getSingleton()
    r:setnID(-5)
    r:setuID(4000000000)
    r:setText("abc")
    check_eq(r:getnID(), -5)
    check_eq(r:getuID(), 4000000000)
    check_eq(r:getszText(), "abc")
    check_eq(r:getText():getData(), "abc")
    r:setText()
    check_eq(r:getszText(), "")
    r:reCall()  -- nothing set: nothing happens
    LuaReCall:purgeSingleton()
    check_eq(LuaReCall:getSingleton():getnID(), 0)
end)
