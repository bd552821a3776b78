# The browser build's libraries. SDL2 and its add-ons (SDL2_ttf with
# freetype, SDL2_mixer, SDL2_image) come built for the browser under
# ONESTROKE_WEB_DEPS (its include/ and lib/); they are linked by the paths of
# their archives, since emcc would reach for its own download of any
# -lSDL2_<name>. nlohmann-json is header-only: the system's headers are copied
# into the build, so that no other system header is ever in reach.
set(ONESTROKE_WEB_DEPS "" CACHE PATH "Prefix of the SDL2 libraries built for the browser")
set(ONESTROKE_JSON_HEADERS /usr/include/nlohmann CACHE PATH "The nlohmann-json header folder")

set(web_libraries SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)  # users before what they use
set(web_archives)
foreach(library ${web_libraries})
  set(archive ${ONESTROKE_WEB_DEPS}/lib/lib${library}.a)
  if(NOT EXISTS ${archive})
    message(FATAL_ERROR "ONESTROKE_WEB_DEPS=\"${ONESTROKE_WEB_DEPS}\": no ${archive}; "
                        "give the prefix the browser's SDL2 libraries were installed to")
  endif()
  list(APPEND web_archives ${archive})
endforeach()
if(NOT EXISTS ${ONESTROKE_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "no nlohmann-json headers in ${ONESTROKE_JSON_HEADERS} (install nlohmann-json3-dev)")
endif()

file(COPY ${ONESTROKE_JSON_HEADERS} DESTINATION ${CMAKE_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/web-include)

add_library(web_sdl_libraries INTERFACE)
target_include_directories(web_sdl_libraries INTERFACE ${ONESTROKE_WEB_DEPS}/include ${ONESTROKE_WEB_DEPS}/include/SDL2)
target_link_libraries(web_sdl_libraries INTERFACE ${web_archives})
