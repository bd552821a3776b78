# The level file and the levelgen command line, run as a player of the tool would.
set(levelgen_file ${CMAKE_SOURCE_DIR}/assets/datas/datas.txt)
# The seed the committed level file was made with.
set(levelgen_seed 1)

# Lists travel to the script joined by "|", since ctest would split them at ";".
function(add_levelgen_test name)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "EXIT;OUTPUT" "ARGS;LINES;REJECT")
  list(JOIN run_ARGS "|" arguments)
  set(defines -DLEVELGEN=$<TARGET_FILE:levelgen> "-DARGS=${arguments}" -DEXPECT_EXIT=${run_EXIT})
  if(run_OUTPUT)
    list(APPEND defines -DEXPECT_OUTPUT=${run_OUTPUT})
  endif()
  if(run_LINES)
    list(JOIN run_LINES "|" lines)
    list(APPEND defines "-DEXPECT_LINES=${lines}")
  endif()
  if(run_REJECT)
    list(JOIN run_REJECT "|" rejected)
    list(APPEND defines "-DREJECT_LINES=${rejected}")
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${defines} -P ${CMAKE_CURRENT_SOURCE_DIR}/RunLevelgen.cmake)
endfunction()

add_levelgen_test(levelgen.committed_file_passes_check
                  ARGS check ${levelgen_file} EXIT 0
                  LINES "^260 levels, 0 defects$")
add_levelgen_test(levelgen.generate_remakes_committed_file
                  ARGS generate --seed ${levelgen_seed} EXIT 0 OUTPUT ${levelgen_file})
add_levelgen_test(levelgen.check_names_each_broken_line
                  ARGS check ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/broken-levels.txt EXIT 1
                  LINES "^line 2: answer: " "^line 3: repeated link: " "^line 4: node on link: "
                        "^line 5: too close: " "^line 6: box too large: " "^line 7: not JSON: "
                        "^line 5: finger slip: "
                        "^line 8: line count: the file has 7 level lines, 260 are needed$"
                        "^7 levels, [0-9]+ defects$"
                  REJECT "^line 1: ")
add_levelgen_test(levelgen.check_of_a_missing_file_fails
                  ARGS check ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/no-such-file.txt EXIT 1)
add_levelgen_test(levelgen.bad_command_line_is_refused
                  ARGS generate --seed -4 EXIT 2)
add_levelgen_test(levelgen.committed_figures_load
                  ARGS figures EXIT 0
                  LINES "^[0-9]+ themes, [0-9]+ figures, 0 problems$")
add_levelgen_test(levelgen.figures_names_each_broken_file_and_figure
                  ARGS figures ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/broken-figures EXIT 1
                  LINES "^garden \\(Garden\\): 1 figures, 0 breathers$"
                        "^garden.json: figure \"leaning shed\": symmetry: "
                        "^garden.json: figure \"fence\": node on link: "
                        "^pond.json: not JSON: "
                        "^1 themes, 1 figures, 3 problems$")
add_levelgen_test(levelgen.audit_lists_findings_by_rule
                  ARGS audit ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/broken-levels.txt EXIT 1
                  LINES "^line 5: finger slip: " "^finger slip: 1 on 1 lines$" "^7 levels, [0-9]+ findings$")
add_levelgen_test(levelgen.audit_without_a_file_is_refused
                  ARGS audit EXIT 2)
add_levelgen_test(levelgen.committed_lessons_load
                  ARGS lessons EXIT 0
                  LINES "^level 2: odd start \\(" "^[0-9]+ lessons, 0 problems$")
add_levelgen_test(levelgen.lessons_names_each_broken_lesson
                  ARGS lessons ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/broken-lessons.json EXIT 1
                  LINES "^level 2: odd start \\(kite\\)"
                        "^broken-lessons.json: lesson 2 \\(bridge last, level 3\\): lesson: its only trap must be crossing the bridge early"
                        "^1 lessons, 1 problems$")
