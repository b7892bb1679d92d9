# Runs the simulator three times over one save folder: the first run saves, the second
# reads back what it saved; then the store is overwritten with garbage and the third run
# starts from an empty store (the garbage kept aside).
set(ENV{XDG_DATA_HOME} "${CMAKE_CURRENT_BINARY_DIR}/tzgame-xdg-none")
file(REMOVE_RECURSE "${SAVE}")
function(run expected)
    execute_process(COMMAND "${TZGAME}" --data "${DATA}" --headless --render null --frames 3
                            --save-dir "${SAVE}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "tzgame exited with ${rc}:\n${out}${err}")
    endif()
    foreach(line IN LISTS expected)
        string(FIND "${out}${err}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "no \"${line}\" in:\n${out}${err}")
        endif()
    endforeach()
endfunction()
run("save: run 1, best none, note nil;refused, the name leaves the save folder;save: escape false")
run("save: run 2, best Ann 42.5 true first, note run 1")
if(EXISTS "${SAVE}/../outside.txt" OR EXISTS "${SAVE}/store.json.tmp")
    message(FATAL_ERROR "a file outside the save folder or a temporary was left")
endif()
file(WRITE "${SAVE}/store.json" "{\"values\": {\"runs\": [1, 2")
run("store.json is not JSON;moved to ${SAVE}/store.json.corrupt, the store starts empty;save: run 1, best none, note run 2")
if(NOT EXISTS "${SAVE}/store.json.corrupt")
    message(FATAL_ERROR "the corrupt store was not kept")
endif()
