present.lua
missing.lua
