# add_shipped_assets(<target> <shipped folder> <build's folder> [add_custom_target arguments])
# makes a target, built with ALL, that copies each file of the shipped folder into the
# build's folder whenever the shipped file changes. The game and the player write into the
# build's folder too, so each copy goes through copy_shipped_asset.cmake, which never
# replaces a file they changed. Its records of what was shipped, and a stamp of when the
# build last looked at each shipped file, lie under the build's shipped_assets/ folder.
include(${CMAKE_CURRENT_LIST_DIR}/glob_escape.cmake)
function(add_shipped_assets target shipped_dir build_dir)
  glob_escape(shipped_glob ${shipped_dir})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${shipped_dir} ${shipped_glob}/*)
  set(copy_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/copy_shipped_asset.cmake)
  set(outputs)
  foreach(file ${files})
    set(record ${CMAKE_BINARY_DIR}/shipped_assets/${file})
    set(copy_command ${CMAKE_COMMAND} -DSHIPPED=${shipped_dir}/${file} -DCOPY=${build_dir}/${file}
      -DRECORD=${record}.sha256 -P ${copy_script})
    # Runs whenever the shipped file changed since the last look, however old the build's
    # copy: the player may have saved it after the change.
    add_custom_command(OUTPUT ${record}.stamp
      COMMAND ${copy_command}
      COMMAND ${CMAKE_COMMAND} -E touch ${record}.stamp
      DEPENDS ${shipped_dir}/${file} ${copy_script}
      VERBATIM)
    # Runs only while the build's copy is missing, to bring it back.
    add_custom_command(OUTPUT ${build_dir}/${file} COMMAND ${copy_command} VERBATIM)
    list(APPEND outputs ${record}.stamp ${build_dir}/${file})
  endforeach()
  add_custom_target(${target} ALL ${ARGN} DEPENDS ${outputs})
endfunction()
