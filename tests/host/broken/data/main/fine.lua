function gSetAndroid()
    luaLog("gSetAndroid ran")
    host.quit(7)
end
