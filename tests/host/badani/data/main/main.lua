-- The spinner's animation group is malformed: start-up skips it and the scripts run.
function gSetAndroid()
    luaLog("gSetAndroid ran")
    host.quit(7)
end
