# Runs levelgen once and judges the result, for ctest:
#   cmake -DLEVELGEN=path -DARGS="check|file" -DEXPECT_EXIT=1
#         [-DEXPECT_OUTPUT=file]      standard output must equal this file byte for byte
#         [-DEXPECT_LINES="re|re"]    each pattern must match a line of the output, with any
#                                     ";" of the output read as ","
#         [-DREJECT_LINES="re|re"]    no line of the output may match these
#         -P RunLevelgen.cmake
foreach(list ARGS EXPECT_LINES REJECT_LINES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
string(REPLACE ";" " " command "${ARGS}")
execute_process(COMMAND ${LEVELGEN} ${ARGS}
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors
                RESULT_VARIABLE exit_code)

if(NOT exit_code STREQUAL EXPECT_EXIT)
  message(FATAL_ERROR "levelgen ${command} exited with ${exit_code}, expected ${EXPECT_EXIT}\n${output}${errors}")
endif()

if(DEFINED EXPECT_OUTPUT)
  file(READ ${EXPECT_OUTPUT} expected)
  if(NOT output STREQUAL expected)
    string(LENGTH "${output}" got_length)
    string(LENGTH "${expected}" expected_length)
    message(FATAL_ERROR "levelgen ${command} wrote ${got_length} characters that differ from the "
                        "${expected_length} of ${EXPECT_OUTPUT}; if the change is meant, remake it with "
                        "levelgen ${command} > ${EXPECT_OUTPUT}")
  endif()
endif()

# Semicolons would split the lines of the list; they never matter to a pattern here.
string(REPLACE ";" "," output_lines "${output}")
string(REPLACE "\n" ";" output_lines "${output_lines}")
foreach(pattern IN LISTS EXPECT_LINES)
  set(found FALSE)
  foreach(line IN LISTS output_lines)
    if(line MATCHES "${pattern}")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no line of levelgen ${command} matches \"${pattern}\":\n${output}")
  endif()
endforeach()
foreach(pattern IN LISTS REJECT_LINES)
  foreach(line IN LISTS output_lines)
    if(line MATCHES "${pattern}")
      message(FATAL_ERROR "levelgen ${command} printed \"${line}\", which it should not:\n${output}")
    endif()
  endforeach()
endforeach()
