good.lua
bad.lua
