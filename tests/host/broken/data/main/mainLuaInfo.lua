broken.lua
fine.lua
