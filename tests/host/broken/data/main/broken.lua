-- Fails on purpose: the simulator must report it and go on.
local function deeper() undefinedFunction() end
deeper()
