-- The first screen: a name and a password for the server, and the log-in button. A wrong
-- password comes back as error 101, which shows a tip window (demo.lua's gErrorCodeRecall).

LoginScreen = {}

local function field(screen, placeHolder, y, password)
    local edit = TzEdit:editWithFont(getDefaultFontName(), getFontSize(14))
    if not edit then return nil end
    edit:setContentSize(Size(260, 32))
    edit:setBottomColor(Colors.ink)
    edit:setFontColor(Colors.dark)
    edit:setPlaceHolder(placeHolder)
    edit:setMaxCharCount(16)
    edit:setIsPasswordText(password)
    setPos(edit, (gWndWidth() - 260) / 2, y)
    screen:addChild(edit, 5)
    return edit
end

function LoginScreen.show()
    local screen = Demo.newScreen()
    Demo.panel(screen, 0, 0, gWndWidth(), gWndHeight(), Colors.felt)
    local logo = TzImage:createImageEx("img/logo.png")
    if logo then
        setPos(logo, (gWndWidth() - 240) / 2, 340)
        screen:addChild(logo, 1)
    end
    -- Centred under the logo, whatever size the device class gives the text.
    local title = Demo.label(screen, _LTParser("login.title"), 0, 0, 20)
    if title then
        local size = getNSzie(title)
        setPos(title, (gWndWidth() - size.width) / 2, 334 - size.height)
    end
    local name = field(screen, _LTParser("login.name"), 240, false)
    local password = field(screen, _LTParser("login.password"), 190, true)
    local status = Demo.label(screen, "", gWndWidth() / 2 - 130, 90, 11)

    local function logIn()
        local who = name:getContentText() or ""
        status:setText(_LTParser("login.connecting"))
        Demo.connect()
        Demo.send("loginServiceImpl.login", who, password:getContentText() or "")
    end
    Demo.button(screen, _LTParser("login.button"), (gWndWidth() - 160) / 2, 130, 160, 40, logIn)

    Demo.handlers.login = function(reply)
        Demo.user.name = reply:getGroupString("user", "name")
        Demo.user.gold = reply:getGroupInt("user", "gold")
        Demo.user.exp = reply:getGroupInt("user", "exp")
        Demo.user.level = reply:getGroupInt("user", "level")
        luaLog("demo: logged in as " .. Demo.user.name)
        LobbyScreen.show()
    end
    Demo.handlers.error = function() status:setText("") end

    if Demo.autoLogin then
        name:setContentText(Demo.autoName)
        password:setContentText(Demo.autoPassword)
        Demo.after(0.5, logIn)
    end
end
