# The factory skin in the data folder beside each built plug-in
# (build/plugins/"BrannelEQ<kind> data"/Skins): Skins/default.xml copied from
# the sources and the images that skin-images draws. Both are remade when
# their source, the generator or its parameters change. Included after the
# skin-images target is defined.

set(BRANNELEQ_SKIN_SOURCE "${PROJECT_SOURCE_DIR}/Source/Plugins/BrannelEQ/Data/Skins/default.xml")
# Every file skin-images writes into each folder.
set(BRANNELEQ_SKIN_IMAGES background.png)
foreach(image knob bypass menu)
  foreach(state "" _disabled _hover _focus _pushed)
    list(APPEND BRANNELEQ_SKIN_IMAGES "${image}${state}.png")
  endforeach()
endforeach()

set(skin_folders "")
set(skin_outputs "")
set(skin_copies "")
foreach(kind Stereo Mono)
  set(folder "${CMAKE_BINARY_DIR}/plugins/BrannelEQ${kind} data/Skins")
  list(APPEND skin_folders "${folder}")
  foreach(image IN LISTS BRANNELEQ_SKIN_IMAGES)
    list(APPEND skin_outputs "${folder}/${image}")
  endforeach()
  add_custom_command(
    OUTPUT "${folder}/default.xml"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${BRANNELEQ_SKIN_SOURCE}" "${folder}/default.xml"
    DEPENDS "${BRANNELEQ_SKIN_SOURCE}"
    COMMENT "Copying the factory skin into BrannelEQ${kind} data"
    VERBATIM)
  list(APPEND skin_copies "${folder}/default.xml")
endforeach()

add_custom_command(
  OUTPUT ${skin_outputs}
  COMMAND "${CMAKE_COMMAND}" -E make_directory ${skin_folders}
  COMMAND skin-images ${skin_folders}
  DEPENDS skin-images
  COMMENT "Drawing the factory skin's images"
  VERBATIM)

add_custom_target(BrannelEQSkinData ALL DEPENDS ${skin_outputs} ${skin_copies})
foreach(kind Stereo Mono)
  add_dependencies(BrannelEQ${kind} BrannelEQSkinData)
endforeach()

# A program that finds the built plug-in's data folder as its own: the link
# "<program> data" beside it points at build/plugins/"BrannelEQ<kind> data",
# made after each link of the program, once the folder is filled. With a
# third argument, the data folder is that of the program run under that path
# (a test entry's link, see zarvo_test_program).
function(brannel_eq_link_data_folder target kind)
  set(program "$<TARGET_FILE:${target}>")
  if(ARGC GREATER 2)
    set(program "${ARGV2}")
  endif()
  add_dependencies(${target} BrannelEQSkinData)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${program} data"
    COMMAND "${CMAKE_COMMAND}" -E create_symlink "${CMAKE_BINARY_DIR}/plugins/BrannelEQ${kind} data"
            "${program} data"
    VERBATIM)
endfunction()
