-- engine.save: values and files in the save folder beside the scenario's update folder.

local function store_file()
    local f = io.open(host.scratch_dir() .. "/save/store.json", "rb")
    if not f then return nil end
    local text = f:read("*a")
    f:close()
    return text
end

test("values come back as they went in, as copies; nil and remove take them out", function()
    local kinds = {
        {"text", "a\0b\255"}, {"number", -12.25}, {"yes", true}, {"no", false},
        {"list", {1, "two", {three = 3}}},
    }
    for _, kind in ipairs(kinds) do check(engine.save.set(kind[1], kind[2]), kind[1]) end
    check_eq(engine.save.get("text"), "a\0b\255")
    check_eq(engine.save.get("number"), -12.25)
    check_eq(engine.save.get("yes"), true)
    check_eq(engine.save.get("no"), false)
    local list = engine.save.get("list")
    check_eq(list[1], 1)
    check_eq(list[2], "two")
    check_eq(list[3].three, 3)
    list[1] = "changed"
    check_eq(engine.save.get("list")[1], 1)
    local mixed = engine.save.get("missing", "fallback")
    check_eq(mixed, "fallback")
    check_eq(engine.save.get("missing"), nil)
    engine.save.set("yes", nil)
    engine.save.remove("no")
    check_eq(engine.save.get("yes", "gone"), "gone")
    check_eq(engine.save.get("no"), nil)
end)

test("set writes at the next frame, flush at once, atomically", function()
    engine.save.set("score", 1)
    check(engine.save.flush())
    check(string.find(store_file(), '"score":1', 1, true), store_file())
    engine.save.set("score", 2)
    check(not string.find(store_file(), '"score":2', 1, true), "not before the frame")
    host.step(1)
    check(string.find(store_file(), '"score":2', 1, true), store_file())
    check(not io.open(host.scratch_dir() .. "/save/store.json.tmp"), "no temporary left")
end)

test("values that cannot be saved are script errors and change nothing", function()
    engine.save.set("kept", "old")
    local cyclic = {}
    cyclic.self = cyclic
    local cases = {
        {print, "a function cannot be saved"},
        {0 / 0, "a number that is not finite cannot be saved"},
        {{[true] = 1}, "a table key of type boolean cannot be saved"},
        {{ok = 1, bad = {coroutine.create(function() end)}}, "a thread cannot be saved"},
        {cyclic, "tables nested deeper than 32"},
        {string.rep("x", 5 * 1024 * 1024), "the store would be larger than 4 MiB"},
    }
    for _, case in ipairs(cases) do
        host.clear_log()
        check(not engine.save.set("kept", case[1]), case[2])
        check(string.find(host.log(), 'engine.save.set("kept"): ' .. case[2], 1, true),
            case[2] .. "\n" .. host.log())
        check_eq(engine.save.get("kept"), "old")
    end
end)

test("files stay inside the save folder", function()
    check(engine.save.writeFile("maps/level1.txt", "A\0B"))
    check_eq(engine.save.readFile("maps/level1.txt"), "A\0B")
    check_eq(engine.save.readFile("./maps//level1.txt"), "A\0B")
    check_eq(engine.save.readFile("maps/none.txt"), nil)
    check(engine.save.removeFile("maps/level1.txt"))
    check_eq(engine.save.readFile("maps/level1.txt"), nil)
    for _, name in ipairs({"../store.json", "/etc/passwd", "a/../../x", "maps/../../store.json",
                           "", ".."}) do
        host.clear_log()
        check(not engine.save.writeFile(name, "x"), name)
        check_eq(engine.save.readFile(name), nil)
        check(not engine.save.removeFile(name), name)
        check(string.find(host.log(), "refused", 1, true), name .. ": " .. host.log())
    end
    engine.save.flush()
    check(string.find(store_file(), "kept", 1, true), "the store is untouched")
    host.clear_log()
    check(not engine.save.writeFile("x.txt", {}))
    check(string.find(host.log(), "the bytes are not a string", 1, true), host.log())
end)
