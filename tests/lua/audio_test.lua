-- The audio manager through its script functions. Sounds are written into the update
-- folder, which the resource lookup searches first.
local update = host.scratch_dir() .. "/update"

-- A 0.01 s mono 8-bit PCM WAV file of silence.
local function write_wav(relative)
    local path = update .. "/" .. relative
    os.execute("mkdir -p '" .. path:match("^(.*)/[^/]*$") .. "'")
    local samples = 80
    local function u32(n)
        return string.char(n % 256, math.floor(n / 256) % 256, math.floor(n / 65536) % 256,
            math.floor(n / 16777216) % 256)
    end
    local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
    local file = assert(io.open(path, "wb"))
    file:write("RIFF", u32(36 + samples), "WAVE", "fmt ", u32(16), u16(1), u16(1), u32(8000),
        u32(8000), u16(1), u16(8), "data", u32(samples), string.rep(string.char(128), samples))
    file:close()
end

write_wav("data/audio/tick.wav")
write_wav("common/Audio/tick.wav")

local audio = TzAudioProcssor:getSingleton()

test("one manager with both switches on", function()
    check(audio ~= nil)
    check(TzAudioProcssor:getSingleton() == audio, "the same singleton")
    check_eq(audio:isBackGroundMusicEnable(), true)
    check_eq(audio:isEffectMusicEnable(), true)
end)

test("effects start from data/audio and give ids", function()
    local id = audio:playEffectMusic("tick.wav")
    check(id > 0, "an effect id")
    local looping = audio:playEffectMusic("tick.wav", true)
    check(looping > 0 and looping ~= id, "a second, different id")
    audio:stopEffect(looping)
    check_eq(audio:playEffectMusic("missing.wav"), 0)
    check_eq(audio:playEffectMusic(nil), 0)
    audio:setEffectMusicEnable(false)
    check_eq(audio:isEffectMusicEnable(), false)
    check_eq(audio:playEffectMusic("tick.wav"), 0, "effects off")
    audio:setEffectMusicEnable(true)
end)

test("existence looks under common/Audio", function()
    check_eq(audio:isMusicExist("tick.wav"), true)
    check_eq(audio:isMusicExist("missing.wav"), false)
    check_eq(audio:isMusicExist(nil), false)
end)

test("music calls with their defaults and the switch", function()
    audio:playBackgroundMusic("tick.wav")
    audio:playBackgroundMusic("tick.wav", false)
    audio:playBackgroundMusic(nil)
    audio:stopBackgroundMusic()
    audio:stopBackgroundMusic(true)
    audio:playLastBackgroudMusc()
    audio:setBackGroundMusicEnable(false)
    check_eq(audio:isBackGroundMusicEnable(), false)
    audio:setBackGroundMusicEnable(true)
    check_eq(audio:isBackGroundMusicEnable(), true)
    audio:stopBackgroundMusic(true)
end)

test("volumes round trip", function()
    audio:setMusicVolume(0.5)
    audio:setEffectVolume(0.25)
    check_eq(audio:getMusicVolume(), 0.5)
    check_eq(audio:getEffectVolume(), 0.25)
    audio:setMusicVolume(1)
    audio:setEffectVolume(1)
end)

test("delayed effects take their defaults and run on the frame clock", function()
    audio:playDelayEffect("tick.wav", 0.2)
    audio:playDelayEffect("tick.wav", 0.1, true)
    audio:playDelayEffect(nil, 0.1)
    host.step(10)
    audio:deleteDelayEffect("tick.wav")
    audio:deleteDelayEffect("tick.wav")
    audio:deleteDelayEffect(nil)
    host.step(3)
end)

test("wrong arguments are script errors", function()
    check_error(function() audio:playEffectMusic({}) end, "error in function 'playEffectMusic'")
    check_error(function() audio:playDelayEffect("tick.wav") end,
        "error in function 'playDelayEffect'")
    check_error(function() audio:setMusicVolume(0.5, 1) end, "error in function 'setMusicVolume'")
end)

test("purging gives a fresh manager", function()
    audio:setBackGroundMusicEnable(false)
    TzAudioProcssor:purgeSingleton()
    audio = TzAudioProcssor:getSingleton()
    check_eq(audio:isBackGroundMusicEnable(), true)
    check(audio:playEffectMusic("tick.wav") > 0, "plays again after the player was shut down")
end)
