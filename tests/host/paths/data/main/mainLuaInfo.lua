paths.lua
