-- The update check: the package named by TZ_DEMO_UPDATE_URL is downloaded over HTTP into
-- the update folder and unpacked there, with a progress bar; the folder is searched before
-- the data folder, so the package's files take effect. The package's "news.txt" is shown.

UpdateScreen = {}

local view     -- the open update window's bar and label

local function progress(fraction, text)
    if not view then return end
    view.bar:setPercentage(fraction)
    view.label:setText(text)
end

local function finish(ok)
    if not view then return end
    TzActivityIndicator:getSingleton():close()
    local news = ""
    local file = io.open(TzUnZipProcessor:getSingleton():getUnZipPath() .. "news.txt", "r")
    if file then
        news = file:read("*l") or ""
        file:close()
    end
    progress(ok and 1 or 0, ok and (_LTParser("update.done") .. " " .. news) or _LTParser("update.failed"))
    luaLog("demo: update " .. (ok and "done " .. news or "failed"))
    local done = view.done
    view = nil
    if done then done(ok) end
end

function gDemoDownload()
    local info = TzHttpProcessor:getSingleton():getDownLoadInfo()
    if info.errorType == 1 then
        luaLog("demo: update download failed: " .. info.errorText:getData())
        finish(false)
    elseif info.errorType == 3 and info.total > 0 then
        progress(0.9 * info.current / info.total,
            string.format(_LTParser("update.downloading"), math.floor(100 * info.current / info.total)))
    elseif info.errorType == 4 then
        progress(0.9, _LTParser("update.unpacking"))
        local unzip = TzUnZipProcessor:getSingleton()
        unzip:setLuaRecallFun("gDemoUnzip")
        unzip:unZip(view.package, unzip:getUnZipPath())
    end
end

function gDemoUnzip()
    local info = TzUnZipProcessor:getSingleton():getUnZipInfo()
    if info.uzZipType == 1 then
        finish(false)
    elseif info.uzZipType == 3 then
        progress(0.9 + info.proGress / 1000, _LTParser("update.unpacking"))
    elseif info.uzZipType == 4 then
        deleteFile(view.package)
        finish(true)
    end
end

-- Opens the update window over the lobby; done(ok) runs when the check is over.
function UpdateScreen.show(done)
    local folder = TzUnZipProcessor:getSingleton():getUnZipPath()
    local window = TzWindow:window()
    window:setContentSize(Size(420, 160))
    window:setTitle(_LTParser("lobby.update"), getDefaultFontName(), getFontSize(14))
    setPos(window, (gWndWidth() - 420) / 2, (gWndHeight() - 160) / 2)
    gGTL():addChild(window, 10)
    Demo.panel(window, 0, 0, 420, 160, Color4B(48, 40, 28, 245), 0, -1)
    Demo.panel(window, 30, 70, 360, 16, Colors.dark)
    -- The bar is sized to its knob before the knob picture is set, then to the track.
    local bar = TzScrollBar:create(0)
    setSize(bar, 16, 16)
    bar:setImgPath("img/icon/gold.png")
    setSize(bar, 360, 16)
    setPos(bar, 30, 70)
    window:addChild(bar, 2)
    view = { bar = bar, label = Demo.label(window, _LTParser("update.checking"), 30, 30, 11),
        package = folder .. "update.zip", done = done }
    bar:setPercentage(0)
    if not Demo.updateUrl or folder == "" then
        finish(false)
        return
    end
    TzActivityIndicator:getSingleton():show(10)
    local http = TzHttpProcessor:getSingleton()
    http:setDownRecallFun("gDemoDownload")
    -- An update is code: it is kept only when its digest is the one given for it.
    http:downLoad(Demo.updateUrl, view.package, Demo.updateSha256)
end
