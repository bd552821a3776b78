# Runs one script through the real program in a fresh folder of its own (its
# data folder included, so no run sees another's preferences); the test passes
# when the program exits with 0. Dumps and screenshots stay in that folder.
# No display or sound card, and one language, whatever the machine has.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{LANG} en_US.UTF-8)
unset(ENV{LANGUAGE})
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --assets ${ASSETS} --data-dir ${WORK}/data --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the program exited with ${result}")
endif()
