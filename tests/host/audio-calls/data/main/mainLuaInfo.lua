audio.lua
