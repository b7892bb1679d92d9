clock.lua
