# Builds a small project whose only target is the game's asset copy, over a shipped folder
# of its own, and plays a player's saves and the repository's changes through it:
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator> -P shipped_assets_test.cmake
# A rebuild may replace the build's copy of a shipped file only while it is still a copy
# the build made; a file the player saved stays, and the build says so.
cmake_minimum_required(VERSION 3.24)
foreach(variable SOURCE_DIR WORK_DIR GENERATOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "shipped_assets_test.cmake needs -D${variable}=...")
  endif()
endforeach()

set(project_dir ${WORK_DIR}/project)
set(shipped ${WORK_DIR}/shipped/blockstates/GameState.pzl)
set(copy ${WORK_DIR}/build/assets/blockstates/GameState.pzl)
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${project_dir}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.24)
project(ShippedAssets NONE)
include(${SOURCE_DIR}/cmake/shipped_assets.cmake)
add_shipped_assets(assets ${WORK_DIR}/shipped \${CMAKE_BINARY_DIR}/assets)
")
file(WRITE ${shipped} "shipped 1\n")

function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${result}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The build's copy, or the player's file, as written before the repository changed: an
# hour ago, so the shipped file written or touched now is newer on any file system.
function(age file)
  string(TIMESTAMP now "%s" UTC)
  math(EXPR then "${now} - 3600")
  run_or_fail(touch -d @${then} ${file})
endfunction()

# Builds, then checks the build's copy and whether the build said it kept the player's file.
function(build_and_expect step content warned)
  run_or_fail(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
  if(NOT EXISTS ${copy})
    message(SEND_ERROR "${step}: no copy at ${copy}")
    return()
  endif()
  file(READ ${copy} got)
  if(NOT got STREQUAL content)
    message(SEND_ERROR "${step}: the copy holds '${got}', expected '${content}'")
  endif()
  string(FIND "${output}" "Kept a file changed after the build copied it" kept_at)
  string(FIND "${output}" "cp '${shipped}' '${copy}'" how_at)
  if(warned AND (kept_at EQUAL -1 OR how_at EQUAL -1))
    message(SEND_ERROR "${step}: the build did not say it kept the copy and how to get the shipped one:\n${output}")
  elseif(NOT warned AND NOT kept_at EQUAL -1)
    message(SEND_ERROR "${step}: the build said it kept a copy it made:\n${output}")
  endif()
endfunction()

run_or_fail(${CMAKE_COMMAND} -G ${GENERATOR} -S ${project_dir} -B ${WORK_DIR}/build)
build_and_expect("First build" "shipped 1\n" FALSE)

# The level changes in the repository (a pull); nobody saved: the new one is copied.
age(${copy})
file(WRITE ${shipped} "shipped 2\n")
build_and_expect("Shipped file changed, copy untouched" "shipped 2\n" FALSE)

# "Save Blocks", then a checkout touches the shipped file.
file(WRITE ${copy} "player's map\n")
age(${copy})
file(TOUCH ${shipped})
build_and_expect("Player saved, shipped file touched" "player's map\n" TRUE)

# The level changes in the repository after the save.
file(WRITE ${shipped} "shipped 3\n")
build_and_expect("Player saved, shipped file changed" "player's map\n" TRUE)

# The player takes the shipped level back as the build said; later builds update it again.
file(COPY_FILE ${shipped} ${copy})
age(${copy})
file(WRITE ${shipped} "shipped 4\n")
build_and_expect("Copied back by hand, shipped file changed" "shipped 4\n" FALSE)

# A deleted copy comes back.
file(REMOVE ${copy})
build_and_expect("Copy deleted" "shipped 4\n" FALSE)
