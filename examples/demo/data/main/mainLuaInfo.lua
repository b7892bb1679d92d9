demo.lua
login.lua
lobby.lua
rules.lua
update.lua
board.lua
reconnect.lua
