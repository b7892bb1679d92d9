# Runs the simulator headless and checks its exit code and what it logged.
#   TZGAME, DATA, ARGS (a ;-list), EXPECT_CODE, EXPECT_LOG (a ;-list of texts that must appear)
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${TZGAME}" --data "${DATA}" --headless ${extra}
    RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT rc EQUAL EXPECT_CODE)
    message(FATAL_ERROR "tzgame exited with ${rc}, expected ${EXPECT_CODE}\n${log}")
endif()
foreach(text IN LISTS EXPECT_LOG)
    string(FIND "${log}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "tzgame did not log \"${text}\"\n${log}")
    endif()
endforeach()
