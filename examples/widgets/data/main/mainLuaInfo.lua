gallery.lua
