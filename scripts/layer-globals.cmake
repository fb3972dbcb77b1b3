# Writes the version script of one layer check's globals library (CMakeLists.txt): it
# exports the globals declared in the headers of the folders given, the layer's own and
# those below it, and hides every other one.
#   cmake -DFOLDERS=platform,app,... -DOUTPUT=<file> -P scripts/layer-globals.cmake
# run from the repository's root.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/glob_escape.cmake)
glob_escape(root_glob ${CMAKE_SOURCE_DIR})
string(REPLACE "," ";" folders "${FOLDERS}")
set(exported "")
foreach(folder ${folders})
  file(GLOB_RECURSE headers ${root_glob}/${folder}/*.h)
  foreach(header ${headers})
    file(STRINGS ${header} declarations REGEX "^extern [^(]* g[A-Z][A-Za-z0-9_]*;")
    foreach(declaration ${declarations})
      string(REGEX REPLACE ".* (g[A-Z][A-Za-z0-9_]*);.*" "\\1" name "${declaration}")
      string(APPEND exported "${name}; ")
    endforeach()
  endforeach()
endforeach()
if(exported)
  set(exported "global: ${exported}")
endif()
file(WRITE ${OUTPUT} "{ ${exported}local: *; };\n")
