-- Counts its runs in the save store and keeps a table and a file beside it: a second run
-- reads back what the first one saved.
function gSetAndroid()
    local runs = engine.save.get("runs", 0) + 1
    local best = engine.save.get("best")
    luaLog("save: run " .. runs .. ", best " .. (best and (best.name .. " " .. best.score .. " " ..
        tostring(best.perfect) .. " " .. best[1]) or "none") .. ", note " ..
        tostring(engine.save.readFile("notes/last.txt")))
    engine.save.set("runs", runs)
    engine.save.set("best", {name = "Ann", score = 42.5, perfect = true, "first"})
    engine.save.writeFile("notes/last.txt", "run " .. runs)
    local escaped = engine.save.writeFile("../outside.txt", "x")
    luaLog("save: escape " .. tostring(escaped))
end
