# Runs the simulator headless for three frames and checks the screenshot it wrote.
# A per-user update folder left by another run must not change what the test sees.
set(ENV{XDG_DATA_HOME} "${CMAKE_CURRENT_BINARY_DIR}/tzgame-xdg-none")
file(REMOVE "${OUT}")
execute_process(COMMAND "${TZGAME}" --data "${DATA}" --headless --frames 3 --screenshot "${OUT}"
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tzgame exited with ${rc}")
endif()
if(NOT EXISTS "${OUT}")
    message(FATAL_ERROR "no screenshot at ${OUT}")
endif()
# PNG signature, then the IHDR chunk: width and height as 4-byte big-endian numbers.
file(READ "${OUT}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 dimensions)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "not a PNG: ${signature}")
endif()
if(NOT dimensions STREQUAL "00000320000001e0")
    message(FATAL_ERROR "expected 800 x 480, IHDR says ${dimensions}")
endif()
