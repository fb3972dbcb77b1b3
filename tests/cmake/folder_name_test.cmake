# Configures the game as cloned into a folder named "Pip's games [old]" and into a plain
# one, checks that both find the same files, and composes the sounds in the first:
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator> -P folder_name_test.cmake
# file(GLOB) takes [, * and ? anywhere in its pattern for wildcards, the folder's own path
# included: a glob that missed would leave a target with fewer sources, or none, or a
# dependency unseen. The apostrophe and the space are for the build's commands, which
# the shell reads.
cmake_minimum_required(VERSION 3.24)
foreach(variable SOURCE_DIR WORK_DIR GENERATOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "folder_name_test.cmake needs -D${variable}=...")
  endif()
endforeach()

include(${SOURCE_DIR}/cmake/glob_escape.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")

# Each folder's escaped path finds that folder's file and no other's; the unescaped "*" or
# "[a-z]" would also find the others.
set(names "games [old]" "[a-z]" "q" "*" "?")
foreach(name IN LISTS names)
  file(WRITE "${WORK_DIR}/escape/${name}/file" "")
endforeach()
foreach(name IN LISTS names)
  glob_escape(pattern "${WORK_DIR}/escape/${name}")
  file(GLOB found RELATIVE "${WORK_DIR}/escape" "${pattern}/*")
  if(NOT found STREQUAL "${name}/file")
    message(SEND_ERROR "The pattern ${pattern}/* found '${found}', not '${name}/file'")
  endif()
endforeach()

function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 300)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${result}):\n${errors}")
  endif()
endfunction()

# Configures the repository from <folder>/main into <folder>/build, and has the build's
# script write the layer check's exported globals into <folder>/globals.map. <folder>/main
# is a folder of links to the repository's files and folders, all but the one this test
# works in: a link to that would lead anything that follows links round and round.
function(configure_in folder)
  glob_escape(source_pattern "${SOURCE_DIR}")
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${source_pattern}/*")
  file(MAKE_DIRECTORY "${folder}/main")
  foreach(entry IN LISTS entries)
    string(FIND "${WORK_DIR}/" "${SOURCE_DIR}/${entry}/" at)
    if(NOT at EQUAL 0)
      file(CREATE_LINK "${SOURCE_DIR}/${entry}" "${folder}/main/${entry}" SYMBOLIC)
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${folder}/build/.cmake/api/v1/query")
  file(TOUCH "${folder}/build/.cmake/api/v1/query/codemodel-v2")
  run_or_fail(${CMAKE_COMMAND} -G ${GENERATOR} -S "${folder}/main" -B "${folder}/build")
  run_or_fail(${CMAKE_COMMAND} -DFOLDERS=platform,app -DOUTPUT=${folder}/globals.map
    -P scripts/layer-globals.cmake WORKING_DIRECTORY "${folder}/main")
endfunction()

# Sets the variable to a line per target of the build in <folder>/build, with its sources as
# CMake's file API reports them: the build folder's own files named from <build>.
function(read_target_sources variable folder)
  set(reply "${folder}/build/.cmake/api/v1/reply")
  glob_escape(reply_pattern "${reply}")
  file(GLOB index "${reply_pattern}/index-*.json")
  file(READ "${index}" json)
  string(JSON codemodel GET "${json}" reply codemodel-v2 jsonFile)
  file(READ "${reply}/${codemodel}" json)
  string(JSON targets LENGTH "${json}" configurations 0 targets)
  math(EXPR last_target "${targets} - 1")
  set(lines)
  foreach(t RANGE ${last_target})
    string(JSON target_file GET "${json}" configurations 0 targets ${t} jsonFile)
    file(READ "${reply}/${target_file}" target)
    string(JSON line GET "${target}" name)
    string(JSON sources ERROR_VARIABLE no_sources LENGTH "${target}" sources)
    if(NOT no_sources AND sources GREATER 0)
      math(EXPR last_source "${sources} - 1")
      foreach(s RANGE ${last_source})
        string(JSON path GET "${target}" sources ${s} path)
        string(APPEND line " ${path}")
      endforeach()
    endif()
    string(REPLACE "${folder}/build" "<build>" line "${line}")
    list(APPEND lines "${line}")
  endforeach()
  list(SORT lines)
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()

# Sets the variable to the build's record of what each CONFIGURE_DEPENDS glob found, the
# folder named <folder>. It holds the globs that only name dependencies too.
function(read_glob_record variable folder)
  file(READ "${folder}/build/CMakeFiles/VerifyGlobs.cmake" globs)
  glob_escape(folder_pattern "${folder}")
  string(REPLACE "${folder_pattern}" "<folder>" globs "${globs}")
  string(REPLACE "${folder}" "<folder>" globs "${globs}")
  set(${variable} "${globs}" PARENT_SCOPE)
endfunction()

set(plain "${WORK_DIR}/games")
set(odd "${WORK_DIR}/Pip's games [old]")
foreach(folder IN ITEMS "${plain}" "${odd}")
  configure_in("${folder}")
endforeach()

read_target_sources(plain_sources "${plain}")
read_target_sources(odd_sources "${odd}")
set(differ ${plain_sources})
list(REMOVE_ITEM differ ${odd_sources})
if(differ)
  list(JOIN differ "\n" differ)
  message(SEND_ERROR "Configured from \"${odd}\", these targets have other sources than from a plain folder, which gives:\n${differ}")
endif()

read_glob_record(plain_globs "${plain}")
read_glob_record(odd_globs "${odd}")
if(NOT odd_globs STREQUAL plain_globs)
  file(WRITE "${WORK_DIR}/plain_globs.cmake" "${plain_globs}")
  file(WRITE "${WORK_DIR}/odd_globs.cmake" "${odd_globs}")
  message(SEND_ERROR "Configured from \"${odd}\", the globs found other files than from a plain folder: "
    "compare ${WORK_DIR}/odd_globs.cmake with ${WORK_DIR}/plain_globs.cmake")
endif()

file(READ "${plain}/globals.map" plain_map)
file(READ "${odd}/globals.map" odd_map)
if(NOT odd_map STREQUAL plain_map OR NOT plain_map MATCHES "global: g")
  message(SEND_ERROR "The layer check exports '${odd_map}' from \"${odd}\", '${plain_map}' from a plain folder")
endif()

# The smallest of the build's tools that write assets: its command passes it the folder.
run_or_fail(${CMAKE_COMMAND} --build "${odd}/build" --target sounds --parallel 2)
glob_escape(odd_pattern "${odd}")
file(GLOB sounds "${odd_pattern}/build/assets/sounds/*.ogg")
if(NOT sounds)
  message(SEND_ERROR "Built in \"${odd}\", the sounds are not in the build's assets folder")
endif()
