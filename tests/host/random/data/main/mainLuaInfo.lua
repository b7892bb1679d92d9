random.lua
