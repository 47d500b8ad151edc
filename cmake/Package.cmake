# Lays out the application package in ${GP_PACKAGE_DIR}: the images at three qualities, the
# default document, the two fonts and the sounds. Everything is generated from assets/ at build
# time; only the build folder that owns the package (GP_PACKAGE_DIR = <build>/package) makes it,
# others (the sanitizer and fuzz builds point at the main build's package) get an empty target.

set(GP_ASSETS "${CMAKE_SOURCE_DIR}/assets")

if(GP_PACKAGE_DIR STREQUAL "${CMAKE_BINARY_DIR}/package")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(GP_RSVG rsvg-convert REQUIRED)
  find_program(GP_SOX sox REQUIRED)
  find_program(GP_LAME lame REQUIRED)
  find_file(GP_FONT_SUPERSTAR LeagueSpartan-Bold.otf PATHS /usr/share/fonts
            PATH_SUFFIXES opentype/league-spartan truetype/league-spartan REQUIRED NO_DEFAULT_PATH)
  find_file(GP_FONT_DIGITAL DSEG7Classic-Regular.ttf PATHS /usr/share/fonts
            PATH_SUFFIXES truetype/dseg REQUIRED NO_DEFAULT_PATH)

  set(stamps "${CMAKE_BINARY_DIR}/package_stamps")
  file(MAKE_DIRECTORY "${stamps}")

  # Images: one generator draws every SVG; it re-renders only pictures whose SVG text changed
  # and touches the others, so they are newer than the sources. The catalogue is read at
  # configure time (re-run when a generator source changes) so a missing picture rebuilds.
  file(GLOB image_sources CONFIGURE_DEPENDS "${GP_ASSETS}/images/*.py")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${image_sources})
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" "${GP_ASSETS}/images/make_images.py" --list
    OUTPUT_VARIABLE image_list RESULT_VARIABLE image_list_failed)
  if(image_list_failed)
    message(FATAL_ERROR "PACKAGE :: could not list the images of assets/images/make_images.py")
  endif()
  string(REGEX MATCHALL "[^\n]+" image_lines "${image_list}")
  set(image_outputs "")
  foreach(line ${image_lines})
    string(REGEX REPLACE " .*" "" name "${line}")
    foreach(q H M L)
      list(APPEND image_outputs "${GP_PACKAGE_DIR}/${q}/${name}")
    endforeach()
  endforeach()
  add_custom_command(
    OUTPUT "${stamps}/images.stamp"
    BYPRODUCTS ${image_outputs}
    COMMAND Python3::Interpreter "${GP_ASSETS}/images/make_images.py" --out "${GP_PACKAGE_DIR}"
            --work "${CMAKE_BINARY_DIR}/package_svg" --stamp "${stamps}/images.stamp"
    DEPENDS ${image_sources}
    COMMENT "Drawing the package images"
    VERBATIM)

  # Sounds: synthesised from the recipe table, one MP3 per row.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GP_ASSETS}/sounds/sounds.tsv")
  file(STRINGS "${GP_ASSETS}/sounds/sounds.tsv" sound_rows REGEX "^[a-z]")
  set(sound_outputs "")
  foreach(row ${sound_rows})
    string(REGEX REPLACE "\t.*" "" name "${row}")
    list(APPEND sound_outputs "${GP_PACKAGE_DIR}/sounds/${name}.mp3")
  endforeach()
  add_custom_command(
    OUTPUT "${stamps}/sounds.stamp"
    BYPRODUCTS ${sound_outputs}
    COMMAND Python3::Interpreter "${GP_ASSETS}/sounds/make_sounds.py" "${GP_ASSETS}/sounds/sounds.tsv"
            "${GP_PACKAGE_DIR}/sounds" --stamp "${stamps}/sounds.stamp"
    DEPENDS "${GP_ASSETS}/sounds/make_sounds.py" "${GP_ASSETS}/sounds/sounds.tsv"
    COMMENT "Synthesising the package sounds"
    VERBATIM)

  set(files_out "${GP_PACKAGE_DIR}/files")
  add_custom_command(
    OUTPUT "${files_out}/config.json"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${files_out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${GP_ASSETS}/files/config.json" "${files_out}/config.json"
    DEPENDS "${GP_ASSETS}/files/config.json"
    VERBATIM)
  add_custom_command(
    OUTPUT "${files_out}/localization.json"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${files_out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${GP_ASSETS}/files/localization.json" "${files_out}/localization.json"
    DEPENDS "${GP_ASSETS}/files/localization.json"
    VERBATIM)
  add_custom_command(
    OUTPUT "${files_out}/font_superstar.ttf"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${files_out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${GP_FONT_SUPERSTAR}" "${files_out}/font_superstar.ttf"
    DEPENDS "${GP_FONT_SUPERSTAR}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${files_out}/font_digital.ttf"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${files_out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${GP_FONT_DIGITAL}" "${files_out}/font_digital.ttf"
    DEPENDS "${GP_FONT_DIGITAL}"
    VERBATIM)

  add_custom_target(package ALL
    DEPENDS "${stamps}/images.stamp" "${stamps}/sounds.stamp" "${files_out}/config.json"
            "${files_out}/localization.json" "${files_out}/font_superstar.ttf" "${files_out}/font_digital.ttf")
else()
  add_custom_target(package)
endif()

install(DIRECTORY "${GP_PACKAGE_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/gridiron-playbook/package")

include(${CMAKE_SOURCE_DIR}/assets/skeletons/Skeletons.cmake OPTIONAL)
