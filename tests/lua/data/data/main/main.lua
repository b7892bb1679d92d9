-- The scenarios' main script: it proves the main list ran and that "gSetAndroid" is
-- called after it.
main_runs = (main_runs or 0) + 1

function gSetAndroid()
    android_calls = (android_calls or 0) + 1
end
