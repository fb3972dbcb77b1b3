# Builds a small project whose only target is the game's asset copy, over a shipped folder
# of its own, and plays a player's saves and the repository's changes through it:
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator> -P shipped_assets_test.cmake
# A rebuild may replace the build's copy of a shipped file only while it is still a copy
# the build made; a file the player saved stays, and the build says so once per change of
# the shipped file, with a cp line that works pasted into a shell. The project lies in a
# folder whose name holds an apostrophe and a space, as a player's home folder may.
cmake_minimum_required(VERSION 3.24)
foreach(variable SOURCE_DIR WORK_DIR GENERATOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "shipped_assets_test.cmake needs -D${variable}=...")
  endif()
endforeach()

include(${SOURCE_DIR}/cmake/posix_shell_quote.cmake)

# The quoting, read back by a real shell: each text must come back as it went in.
foreach(text "it's" "''" "a'\\''b" "two  spaces" "$HOME and `id`" "back\\slash" "\"quoted\"" "new\nline\n" "*" "-n")
  posix_shell_quote(quoted "${text}")
  execute_process(COMMAND sh -c "printf %s ${quoted}" OUTPUT_VARIABLE got RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0 OR NOT "${got}" STREQUAL "${text}")
    message(SEND_ERROR "The shell read ${quoted} as '${got}' (${result}), not '${text}'")
  endif()
endforeach()

set(scratch "${WORK_DIR}/Pip's levels")
set(project_dir "${scratch}/project")
set(build_dir "${scratch}/build")
set(shipped "${scratch}/shipped/blockstates/GameState.pzl")
set(copy "${build_dir}/assets/blockstates/GameState.pzl")
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${project_dir}/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.24)
project(ShippedAssets NONE)
include(\"${SOURCE_DIR}/cmake/shipped_assets.cmake\")
add_shipped_assets(assets \"${scratch}/shipped\" \${CMAKE_BINARY_DIR}/assets)
")
file(WRITE "${shipped}" "shipped 1\n")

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

# Waits until the file system's clock has moved past the build just run (it counts in steps
# of milliseconds or more), so that a file written next is newer than all the build wrote.
function(let_clock_pass_build)
  set(probe "${scratch}/clock")
  file(TOUCH "${probe}")
  file(TIMESTAMP "${probe}" built "%s%f")
  set(now ${built})
  while(NOT now GREATER built)
    file(TOUCH "${probe}")
    file(TIMESTAMP "${probe}" now "%s%f")
  endwhile()
endfunction()

# Builds, then checks the build's copy and whether the build said it kept it, naming it.
# Leaves the line the build printed to get the shipped file back in cp_line, and the
# build's output in output. Builds in parallel, as the game's build does: a missing copy
# and a changed shipped file (the first build) make two runs of the copy at once.
function(build_and_expect step content warned)
  run_or_fail(${CMAKE_COMMAND} --build "${build_dir}" --parallel 2)
  let_clock_pass_build()
  set(output "${output}" PARENT_SCOPE)
  if(NOT EXISTS "${copy}")
    message(SEND_ERROR "${step}: no copy at ${copy}")
    return()
  endif()
  file(READ "${copy}" got)
  if(NOT got STREQUAL content)
    message(SEND_ERROR "${step}: the copy holds '${got}', expected '${content}'")
  endif()
  string(FIND "${output}" "kept a file that differs from every shipped version this build recorded:\n  ${copy}\n" kept_at)
  string(REGEX MATCH "\n *cp [^\n]*" cp_line "${output}")
  set(cp_line "${cp_line}" PARENT_SCOPE)
  if(warned AND (kept_at EQUAL -1 OR NOT cp_line))
    message(SEND_ERROR "${step}: the build did not say it kept the copy and how to get the shipped one:\n${output}")
  elseif(NOT warned AND NOT (kept_at EQUAL -1 AND cp_line STREQUAL ""))
    message(SEND_ERROR "${step}: the build said it kept a copy, where it had nothing to say:\n${output}")
  endif()
endfunction()

run_or_fail(${CMAKE_COMMAND} -G ${GENERATOR} -S "${project_dir}" -B "${build_dir}")
build_and_expect("First build" "shipped 1\n" FALSE)

# The level changes in the repository (a pull); nobody saved: the new one is copied.
age("${copy}")
file(WRITE "${shipped}" "shipped 2\n")
build_and_expect("Shipped file changed, copy untouched" "shipped 2\n" FALSE)

# "Save Blocks", then a checkout touches the shipped file.
file(WRITE "${copy}" "player's map\n")
age("${copy}")
file(TOUCH "${shipped}")
build_and_expect("Player saved, shipped file touched" "player's map\n" TRUE)

# The level changes in the repository after the save.
file(WRITE "${shipped}" "shipped 3\n")
build_and_expect("Player saved, shipped file changed" "player's map\n" TRUE)

# Nothing changed since the build last looked: it has nothing to say.
build_and_expect("Rebuilt with nothing changed" "player's map\n" FALSE)

# A pull, then "Save Blocks" before the next build: the player's file is the newer one.
file(WRITE "${shipped}" "shipped 4\n")
file(WRITE "${copy}" "player's second map\n")
build_and_expect("Shipped file changed, then the player saved" "player's second map\n" TRUE)

# The player takes the shipped level back as the build said; later builds update it again.
file(COPY_FILE "${shipped}" "${copy}")
age("${copy}")
file(WRITE "${shipped}" "shipped 5\n")
build_and_expect("Copied back by hand, shipped file changed" "shipped 5\n" FALSE)

# A deleted copy comes back.
file(REMOVE "${copy}")
build_and_expect("Copy deleted" "shipped 5\n" FALSE)

# Without its record the build cannot tell an old copy of its own from a player's file: it
# keeps the copy and says only what it knows, nothing of who changed it.
file(REMOVE_RECURSE "${build_dir}/shipped_assets")
file(WRITE "${shipped}" "shipped 6\n")
build_and_expect("Record deleted, shipped file changed" "shipped 5\n" TRUE)
string(REGEX MATCH "[^\n]*kept a file[^\n]*" kept_line "${output}")
if(kept_line MATCHES "chang|sav|edit")
  message(SEND_ERROR "Record deleted: the build claims to know who changed the copy:\n${output}")
endif()

# The cp line, pasted into a shell as printed, brings the shipped file back.
run_or_fail(sh -c "${cp_line}")
build_and_expect("Shipped file taken back with the printed cp line" "shipped 6\n" FALSE)
