-- The update check: downloads a package over HTTP into the update folder and unpacks it.

UpdateScreen = {}
RulesWindow = {}

function UpdateScreen.show() end
function RulesWindow.show() end
