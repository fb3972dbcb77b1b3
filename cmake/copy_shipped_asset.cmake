# Copies one shipped asset into the build's assets folder:
#   cmake -DSHIPPED=<repository file> -DCOPY=<build's file> -DRECORD=<record file> -P copy_shipped_asset.cmake
# The game and the player write into the build's folder ("Save Blocks" writes the level's
# GameState.pzl there), so the build's copy is replaced only while it is still a file the
# repository shipped. The record lists the hash of every shipped version this build saw.
cmake_minimum_required(VERSION 3.24)
foreach(variable SHIPPED COPY RECORD)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "copy_shipped_asset.cmake needs -D${variable}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/posix_shell_quote.cmake)

# A build that finds the copy missing and the shipped file changed runs this twice at once.
file(LOCK "${RECORD}.lock" GUARD PROCESS TIMEOUT 600)

file(SHA256 "${SHIPPED}" shipped_hash)
set(shipped_hashes)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" shipped_hashes)
endif()
if(NOT shipped_hash IN_LIST shipped_hashes)
  list(APPEND shipped_hashes ${shipped_hash})
  string(REPLACE ";" "\n" lines "${shipped_hashes}")
  file(WRITE "${RECORD}" "${lines}\n")
endif()

if(EXISTS "${COPY}")
  file(SHA256 "${COPY}" copy_hash)
  if(NOT copy_hash IN_LIST shipped_hashes)
    posix_shell_quote(shipped_word "${SHIPPED}")
    posix_shell_quote(copy_word "${COPY}")
    # Printed as it stands, not as a CMake warning, which rewraps lines: the paths and the
    # command stay whole, to copy and paste.
    message(NOTICE "Warning: kept a file that differs from every shipped version this build recorded:\n"
      "  ${COPY}\n"
      "To take the shipped one instead:\n"
      "  cp ${shipped_word} ${copy_word}")
    return()
  endif()
endif()
get_filename_component(copy_dir "${COPY}" DIRECTORY)
file(MAKE_DIRECTORY "${copy_dir}")
file(COPY_FILE "${SHIPPED}" "${COPY}" ONLY_IF_DIFFERENT)
