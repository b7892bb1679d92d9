main.lua
