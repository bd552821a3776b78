# Each folder of src/ is one library, and a library's sources see the headers
# of the libraries it links and no others: its include path is a folder of
# its own in the build tree holding one link, named after the folder, to the
# folder itself. "engine/Engine.h" is so found only by what links `engine`
# (directly, or through a library whose own headers include the engine's:
# a PUBLIC link), and an include of a folder the library does not link fails
# to compile. What the include path cannot say (one header of a folder, "the
# interfaces of" one) the layers check says (cmake/CheckLayers.cmake).
function(onestroke_folder_library target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
