game.lua
