demo.lua
login.lua
lobby.lua
update.lua
board.lua
