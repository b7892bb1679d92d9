-- host.audioCalls() hands over what the null audio player recorded, oldest first, and
-- forgets it. The sounds need not exist for the calls to be recorded: the manager resolves
-- names, and a name that resolves to no file plays nothing (and records nothing).
local function expect(got, wanted)
    if #got ~= #wanted then
        error("got " .. #got .. " calls: " .. table.concat(got, " | "))
    end
    for i = 1, #wanted do
        if not string.find(got[i], wanted[i]) then
            error("call " .. i .. " is '" .. got[i] .. "', not like '" .. wanted[i] .. "'")
        end
    end
end

function gSetAndroid()
    host.audioCalls() -- whatever the start-up played
    local audio = TzAudioProcssor:getSingleton()
    audio:playBackgroundMusic("bgm.wav")
    local id = audio:playEffectMusic("click.wav")
    audio:stopEffect(id)
    audio:setMusicVolume(0.5)
    expect(host.audioCalls(), {
        "^playBackgroundMusic .*data/audio/bgm%.wav loop=1$",
        "^playEffect .*data/audio/click%.wav loop=0 id=" .. id .. "$",
        "^stopEffect " .. id .. "$",
        "^setBackgroundMusicVolume 0%.5$",
    })
    expect(host.audioCalls(), {}) -- taken: the list starts again empty
    audio:playEffectMusic("missing.wav")
    expect(host.audioCalls(), {})
    luaLog("audio calls checked")
    host.quit(0)
end
