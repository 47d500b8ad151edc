# The three skeletons with their atlases and page images at the three qualities, drawn by
# generate.py into ${GP_PACKAGE_DIR}/files/animations. Only the build that owns the package makes them.

if(GP_PACKAGE_DIR STREQUAL "${CMAKE_BINARY_DIR}/package")
  # The generator needs PIL; not every python3 on the path has it.
  set(GP_SKELETON_PYTHON "")
  foreach(candidate /usr/bin/python3 ${Python3_EXECUTABLE})
    execute_process(COMMAND ${candidate} -c "import PIL" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      set(GP_SKELETON_PYTHON ${candidate})
      break()
    endif()
  endforeach()
  if(NOT GP_SKELETON_PYTHON)
    message(FATAL_ERROR "No python3 with PIL (python3-pil) for assets/skeletons/generate.py")
  endif()
  find_program(GP_SKELETON_RSVG rsvg-convert REQUIRED)

  set(skeleton_stamp "${CMAKE_BINARY_DIR}/package_stamps/skeletons.stamp")
  file(GLOB skeleton_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/skeletons/*.py")
  add_custom_command(
    OUTPUT "${skeleton_stamp}"
    COMMAND ${GP_SKELETON_PYTHON} "${CMAKE_SOURCE_DIR}/assets/skeletons/generate.py" "${GP_PACKAGE_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${skeleton_stamp}"
    DEPENDS ${skeleton_sources}
    COMMENT "Drawing the skeletons and their atlases"
    VERBATIM)
  add_custom_target(package_skeletons DEPENDS "${skeleton_stamp}")
  add_dependencies(package package_skeletons)
endif()
