save.lua
