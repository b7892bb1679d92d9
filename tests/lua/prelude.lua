-- Loaded before every scenario: a small test vocabulary.
--   test(name, fn)             registers a case; cases run in order after the file loads
--   check(cond, message)       fails the case unless cond holds
--   check_eq(actual, expected) fails with both values unless they are equal
--   check_error(fn, text)      fails unless fn raises an error containing text (plain)
--   wait_for(cond)             runs frames until cond() holds, for at most 10 s of real
--                              time; false when it never did
--   request(command, ...)      sends a request with number and text arguments
local cases = {}

function test(name, fn)
    cases[#cases + 1] = {name = name, fn = fn}
end

function check(cond, message)
    if not cond then error(message or "check failed", 2) end
end

function check_eq(actual, expected, message)
    if actual ~= expected then
        error(string.format("%sexpected %s, got %s", message and (message .. ": ") or "",
            tostring(expected), tostring(actual)), 2)
    end
end

function check_error(fn, text)
    local ok, err = pcall(fn)
    if ok then error("expected an error containing '" .. text .. "'", 2) end
    if not string.find(tostring(err), text, 1, true) then
        error("expected an error containing '" .. text .. "', got: " .. tostring(err), 2)
    end
end

-- Runs every case; returns passed, failed.
function run_cases()
    local passed, failed = 0, 0
    for _, case in ipairs(cases) do
        local ok, err = xpcall(case.fn, debug.traceback)
        if ok then
            passed = passed + 1
            io.stderr:write("[ ok ] " .. case.name .. "\n")
        else
            failed = failed + 1
            io.stderr:write("[FAIL] " .. case.name .. "\n" .. tostring(err) .. "\n")
        end
    end
    return passed, failed
end

function wait_for(cond)
    local deadline = os.time() + 10
    while not cond() do
        if os.time() > deadline then return false end
        host.step(1)
    end
    return true
end

function request(command, ...)
    local w = DataWriter(command)
    for _, arg in ipairs({...}) do
        if type(arg) == "number" then w:addInt(arg) else w:addStr(arg) end
    end
    w:send(false)
end
