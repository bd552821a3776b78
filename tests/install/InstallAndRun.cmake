# Installs BUILD into WORK/prefix, checks the files a desktop expects, and
# runs the installed program from another folder: first where it was
# installed, then moved to a new prefix, then with --assets pointing nowhere.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(file ${BINDIR}/onestroke ${DATADIR}/onestroke/settings.json ${DATADIR}/onestroke/datas/datas.txt
             ${DATADIR}/onestroke/lang/English.txt ${DATADIR}/onestroke/sound/click.wav
             ${DATADIR}/onestroke/sound/bgmusic.wav ${DATADIR}/applications/onestroke.desktop
             ${DATADIR}/icons/hicolor/scalable/apps/onestroke.svg)
  if(NOT EXISTS ${WORK}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${WORK}/prefix/${DATADIR}/onestroke/CMakeLists.txt)
  message(FATAL_ERROR "the assets' build file was installed with them")
endif()
file(READ ${WORK}/prefix/${DATADIR}/applications/onestroke.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=onestroke" "Icon=onestroke" "Categories=Game;")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()

file(WRITE ${WORK}/elsewhere/tiny.script "frames 3\nexpect-scene MainMenu\nquit\n")

# Runs the program under PREFIX from WORK/elsewhere with ARGN; sets `code`
# and `log` in the caller.
function(run_installed prefix)
  execute_process(COMMAND ${prefix}/${BINDIR}/onestroke --data-dir ${WORK}/data --script tiny.script --mute ${ARGN}
                  WORKING_DIRECTORY ${WORK}/elsewhere
                  RESULT_VARIABLE code OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(code ${code} PARENT_SCOPE)
  set(log "${log}" PARENT_SCOPE)
endfunction()

run_installed(${WORK}/prefix)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed program failed (${code}):\n${log}")
endif()

file(RENAME ${WORK}/prefix ${WORK}/moved)
run_installed(${WORK}/moved)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed program failed after its prefix was moved (${code}):\n${log}")
endif()

run_installed(${WORK}/moved --assets ${WORK}/nowhere)
string(FIND "${log}" "no assets folder at ${WORK}/nowhere" at)
if(code EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "--assets did not override the installed assets (${code}):\n${log}")
endif()
