# The tutorial's game, as docs/first-game.md runs it: played twice by its replay, strict,
# over one save folder; the second run starts in the language the first one chose and
# reads the best score back.
set(ENV{XDG_DATA_HOME} "${CMAKE_CURRENT_BINARY_DIR}/tzgame-xdg-none")
file(REMOVE_RECURSE "${SAVE}")
foreach(run first second)
    execute_process(COMMAND "${TZGAME}" --data "${DATA}" --headless --render null --strict
                            --frames 200 --save-dir "${SAVE}" --replay "${DATA}/replays/play.txt"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(log_${run} "${out}${err}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the ${run} run exited with ${rc}:\n${out}${err}")
    endif()
    string(FIND "${out}${err}" "first-game: won, score 160, best 160" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the ${run} run did not win:\n${out}${err}")
    endif()
endforeach()
string(FIND "${log_first}" "first-game: title in data/tip.txt\n" first_english)
string(FIND "${log_second}" "first-game: title in data/lang/fr.txt\n" second_french)
if(first_english EQUAL -1 OR second_french EQUAL -1)
    message(FATAL_ERROR "the language choice was not kept:\n${log_second}")
endif()
