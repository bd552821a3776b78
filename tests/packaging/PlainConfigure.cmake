# Configures the tree as a packager would, `cmake -S . -B b` with nothing
# more, while GoogleTest, Google Benchmark and PostgreSQL (the server's) cannot
# be found, and checks that the game, its tools and its install are there and
# nothing of the suites, the benchmarks, the server or the browser site (whose
# tests run npm) is.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR}
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                        -DCMAKE_DISABLE_FIND_PACKAGE_PostgreSQL=ON
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a plain configure without GoogleTest, Google Benchmark and PostgreSQL failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target help OUTPUT_VARIABLE targets)
foreach(wanted onestroke assets levelgen soundgen install)
  if(NOT targets MATCHES "(^|[ \n.])${wanted}([ \n]|$)")
    message(FATAL_ERROR "a plain configure has no target `${wanted}`:\n${targets}")
  endif()
endforeach()
foreach(unwanted engine_tests app_tests test_support figures_bench engine_bench sanitizers_build web_site web_test_modules
                 onestroke-server)
  if(targets MATCHES "(^|[ \n.])${unwanted}([ \n]|$)")
    message(FATAL_ERROR "a plain configure builds `${unwanted}`, which is for developers:\n${targets}")
  endif()
endforeach()
if(EXISTS ${WORK}/CTestTestfile.cmake)
  message(FATAL_ERROR "a plain configure has a test suite")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "a plain configure takes the game's libraries only and builds no suite, benchmark or site")
