# Runs the simulator headless twice with the same arguments and checks that both runs wrote
# the same screenshot, then once with SEED_OTHER in place of the seed and checks that the
# picture changed. ARGS: the arguments both runs share (a list). Each run starts with no
# per-user folders (no update, nothing saved).
foreach(run first second other)
    set(ENV{XDG_DATA_HOME} "${OUT}-xdg-${run}")
    file(REMOVE_RECURSE "$ENV{XDG_DATA_HOME}")
    set(seed ${SEED})
    if(run STREQUAL "other")
        set(seed ${SEED_OTHER})
    endif()
    set(shot "${OUT}-${run}.png")
    file(REMOVE "${shot}")
    execute_process(COMMAND "${TZGAME}" --data "${DATA}" --headless --seed ${seed} ${ARGS}
                            --screenshot "${shot}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT EXISTS "${shot}")
        message(FATAL_ERROR "run ${run} exited with ${rc}, screenshot ${shot}:\n${out}${err}")
    endif()
    if(NOT "${out}${err}" MATCHES "math.random seed ${seed}")
        message(FATAL_ERROR "run ${run} did not log its seed:\n${out}${err}")
    endif()
    file(SHA256 "${shot}" hash_${run})
endforeach()
if(NOT hash_first STREQUAL hash_second)
    message(FATAL_ERROR "two runs with seed ${SEED} drew different pictures")
endif()
if(hash_first STREQUAL hash_other)
    message(FATAL_ERROR "seeds ${SEED} and ${SEED_OTHER} drew the same picture")
endif()
