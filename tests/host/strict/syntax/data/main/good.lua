function gSetAndroid() luaLog("started") end
