# Runs the simulator headless and checks its exit code and what it logged.
#   TZGAME, DATA, ARGS (a ;-list), EXPECT_CODE, EXPECT_LOG (a ;-list of texts that must
#   appear; a text starting with "!" must not)
# A per-user update folder left by another run must not change what the test sees.
set(ENV{XDG_DATA_HOME} "${CMAKE_CURRENT_BINARY_DIR}/tzgame-xdg-none")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${TZGAME}" --data "${DATA}" --headless ${extra}
    RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT rc EQUAL EXPECT_CODE)
    message(FATAL_ERROR "tzgame exited with ${rc}, expected ${EXPECT_CODE}\n${log}")
endif()
foreach(text IN LISTS EXPECT_LOG)
    if(text MATCHES "^!(.*)")
        string(FIND "${log}" "${CMAKE_MATCH_1}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "tzgame logged \"${CMAKE_MATCH_1}\"\n${log}")
        endif()
        continue()
    endif()
    string(FIND "${log}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "tzgame did not log \"${text}\"\n${log}")
    endif()
endforeach()
