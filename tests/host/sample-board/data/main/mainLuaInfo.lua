board.lua
