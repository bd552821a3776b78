# The layers check on a small tree with one fault of each kind: it must fail,
# name each fault with its file, and let every allowed include pass.
#   cmake -DCHECK=cmake/CheckLayers.cmake -DFIXTURE=tests/layers/fixture -P this
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
# CMake wraps a message's first paragraph; the faults are on lines of their own.
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with forbidden includes:\n${out}")
endif()
set(expected
    "src/high/Other.cpp includes \"top/Only.h\", while the table lets `high` use: low, mid, port, SDL2"
    "src/high/Exempt.cpp includes <SDL_ttf.h> of SDL2, while the table lets `src/high/Exempt.cpp` use: low, mid, port, top/Only.h"
    "src/low/Sdl.cpp includes <SDL.h> of SDL2, while the table lets `low` use: nlohmann::json"
    "src/low/Up.cpp includes \"mid/Thing.h\", while the table lets `low` use: nlohmann::json"
    "src/mid/Thing.cpp includes \"port/Local.h\", which is no interface (src/port/Local.cpp implements it)"
    "src/stray/New.h: its folder has no row in the table of layers"
    "tools/gen/main.cpp includes \"mid/Thing.h\", while the table lets `tools/gen` use: low/Base.h"
    "tools/gen/main.cpp includes \"missing/Gone.h\", which is not in a folder of src/")
list(LENGTH expected count)
set(missing)
foreach(line IN LISTS expected)
  string(FIND "${flat}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND missing "${line}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the check did not say:\n  ${missing}\nIt said:\n${out}")
endif()
# Exactly these: an allowed include (an interface, a file's own row, a header
# beside its file, a tool's one header) reported too would make the count differ.
if(NOT flat MATCHES "layers: ${count} fault\\(s\\)")
  message(FATAL_ERROR "the check should report exactly ${count} faults:\n${out}")
endif()
message(STATUS "the check refused the ${count} faults of the small tree, each by name")
