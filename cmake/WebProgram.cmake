# How the browser build links the program: onestroke.js, onestroke.wasm and
# onestroke.data, side by side in the build folder, for the page to load.
#  - onestroke.data packs the build's assets (with the UI font and its
#    licence, and the e2e scripts under scripts/), mounted at /assets.
#  - The page mounts the data folder, /data, as IndexedDB (IDBFS) and loads
#    it before main() runs; the game syncs it after every save.
#  - The page reads dumps, screenshots and the log from the in-memory file
#    system through Module.FS; the program starts in /out, so the scripts'
#    own file names land there.
#  - No threads (no cross-origin isolation needed), no ASYNCIFY: each frame
#    returns to the browser.
# Everything but the packed assets, which the bare program the browser
# benchmarks hold the game against (bench/web) is linked with too.
set(ONESTROKE_WEB_LINK_OPTIONS
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  # SDL's audio starts on the first touch, as browsers require. (The list is
  # read from a file: the build tools would mangle its "$" on the way.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json)
target_link_options(onestroke PRIVATE --preload-file ${ONESTROKE_ASSETS_DIR}@/assets ${ONESTROKE_WEB_LINK_OPTIONS})
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_dependencies(onestroke assets)
# New assets mean a new onestroke.data.
set_property(TARGET onestroke APPEND PROPERTY LINK_DEPENDS ${ONESTROKE_ASSET_FILES})
