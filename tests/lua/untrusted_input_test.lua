-- Data files and script-given byte counts are untrusted: a bad file is skipped with one log
-- line naming it, a byte count never reaches past the script's string.

local function write(relative, text)
    local path = host.scratch_dir() .. "/update/" .. relative
    os.execute("mkdir -p '" .. path:match("(.*)/") .. "'")
    local file = assert(io.open(path, "w"))
    file:write(text)
    file:close()
end

local function count(text, pattern)
    local n = 0
    for _ in text:gmatch(pattern) do n = n + 1 end
    return n
end

test("malformed animation groups and sheets in the update folder are skipped", function()
    local files = {
        {"data/ani/71.json", '{"animations": "spin"}'},
        {"data/ani/72.json", '{"sheet": "data/ani/wait.json", "animations": {"1": {"frames": "a"}}}'},
        {"data/ani/73.json", '{"sheet": ["data/ani/wait.json"], "animations": {"1": {"frames": ["a"]}}}'},
        {"data/ani/74.json", '{"sheet": "data/ani/bad.json", "animations": {"1": {"frames": ["a"]}}}'},
        {"data/ani/bad.json", '{"frames": ["a"], "meta": {"image": 7}}'},
        {"data/ani/75.json", string.rep("[", 3000) .. string.rep("]", 3000)},
    }
    for _, f in ipairs(files) do write(f[1], f[2]) end
    host.clear_log()
    for group = 71, 75 do
        check_eq(getAniNode(group, 1), nil, "group " .. group)
        check_eq(getAniNode(group, 1, 2, true), nil, "group " .. group .. " again")
    end
    local log = host.log()
    check_eq(count(log, "\n"), 5, log)
    for _, file in ipairs({"71.json", "72.json", "73.json", "bad.json", "75.json"}) do
        check_eq(count(log, "data/ani/" .. file), 1, file .. " named once in:\n" .. log)
    end
end)

test("a byte count beyond the script's string is cut to the string", function()
    local b64 = Base64Ex:new()
    check_eq(b64:base64Encode("ab", 64):getData(), "YWI=")
    check_eq(b64:base64Encode("ab", 100000000):getData(), "YWI=")
    check_eq(b64:base64Encode("a\0b", 3):getData(), "YQBi", "zero bytes count")
    check_eq(b64:base64Encode("abc", 2):getData(), "YWI=", "a shorter count still wins")
    b64:delete()

    local edit = TzEdit:editWithFont("DejaVu Sans", 20)
    edit:insertText("abc", 4096)
    check_eq(edit:getContentText(), "abc")
    edit:insertText(nil, 10)
    check_eq(edit:getContentText(), "abc")

    local text = TzText:textWithWidthFont(200, "DejaVu Sans", 20)
    gGBL():addChild(text)
    text:insertText("xy", 1000000)
    check_eq(text:getCharCount(), 2)
    text:addTextButton("Shop", Color4B(0, 132, 255, 255), "\7", 4096)
    text:addImageButton("no/such.png", "x", 4096)
    text:addImageButton("no/such.png", Rect(0, 0, 4, 4), "x", 4096)
    host.step()
    text:removeFromParentAndCleanup(true)
end)

test("a missing skin is logged once however many widgets want it", function()
    -- The scenarios' data folder has no slider skins.
    for _ = 1, 3 do
        gGBL():addChild(TzScrollBox:boxWithWidthHeight(100, 100))
        gGBL():addChild(TzListBox:boxWithWidthHeight(100, 100))
        gGBL():addChild(createTextBoxWithParser(100, 60))
        TzImage:createImage("img/none.png")
        TzButton:create(4343, 1)
    end
    host.step()
    local log = host.log()
    for _, file in ipairs({"kernal/h%-slider%-up.png", "kernal/v%-slider%-up.png", "img/none.png",
                           "4343"}) do
        check(count(log, file) <= 1, file .. " logged more than once:\n" .. log)
    end
    gGBL():removeAllChildrenWithCleanup(true)
end)
