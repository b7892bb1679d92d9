handler.lua
