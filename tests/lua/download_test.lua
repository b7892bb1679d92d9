-- Download and unzip processors from scripts: records, callbacks by global name.

local function stepUntil(done)
    local deadline = os.time() + 10
    while not done() and os.time() <= deadline do host.step(1) end
    return done()
end

test("records start empty and are copies", function()
    local info = TzHttpProcessor:getSingleton():getDownLoadInfo()
    check_eq(info.errorType, 0)
    check_eq(info.usrlFile:getData(), "")
    info.total = 7
    check_eq(TzHttpProcessor:getSingleton():getDownLoadInfo().total, 0)
    check_eq(TzUnZipProcessor:getSingleton():getUnZipInfo().uzZipType, 0)
    check(TzHttpProcessor:getSingleton().__TzHttpClientDelegate__ ~= nil)
    check(TzUnZipProcessor:getSingleton().__TzZipDelegate__ ~= nil)
    check_eq(type(TzUnZipProcessor:getSingleton():getUnZipPath()), "string")
end)

test("a refused download reports begin then error", function()
    local kinds = {}
    function gOnDownload()
        kinds[#kinds + 1] = TzHttpProcessor:getSingleton():getDownLoadInfo().errorType
    end
    local http = TzHttpProcessor:getSingleton()
    http:setDownRecallFun("gOnDownload")
    http:downLoad("http://127.0.0.1:1/pack.zip", nil)
    http:downLoad("http://127.0.0.1:1/pack.zip", host.scratch_dir() .. "/pack.zip")
    check(stepUntil(function() return kinds[#kinds] == httpGetError end), "no error event")
    check_eq(table.concat(kinds, ","), "2,1")
    check_eq(http:getDownLoadInfo().usrlFile:getData(), "http://127.0.0.1:1/pack.zip")
    http:setDownRecallFun("")
end)

test("a broken archive reports begin then error", function()
    local path = host.scratch_dir() .. "/broken.zip"
    local f = io.open(path, "wb") f:write("not a zip") f:close()
    local kinds = {}
    function gOnUnZip()
        kinds[#kinds + 1] = TzUnZipProcessor:getSingleton():getUnZipInfo().uzZipType
    end
    local unzip = TzUnZipProcessor:getSingleton()
    unzip:setLuaRecallFun("gOnUnZip")
    unzip:unZip(path, host.scratch_dir() .. "/out")
    check(stepUntil(function() return kinds[#kinds] == unZipError end), "no error event")
    check_eq(table.concat(kinds, ","), "2,1")
    check_eq(unzip:getUnZipInfo().zipFile:getData(), path)
    unzip:setLuaRecallFun("")
    TzUnZipProcessor:purgeSingleton()
    TzHttpProcessor:purgeSingleton()
end)
