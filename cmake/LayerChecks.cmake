# The layers hold only while an upward include fails to compile. Each check compiles a one-line
# file with a target's own include paths: a header of a higher layer must not be found, and as
# a control the same header must compile inside the target that owns it (so a check cannot pass
# because the header itself is broken or gone).
set(VANTREL_LAYER_PROBES ${CMAKE_BINARY_DIR}/layer-probes)

function(vantrel_layer_check name target header expect)
  set(probe ${VANTREL_LAYER_PROBES}/${name}.cpp)
  file(WRITE ${probe}.in "#include \"${header}\"\n")
  configure_file(${probe}.in ${probe} COPYONLY)
  add_test(NAME layers.${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                   "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" ${probe}
           COMMAND_EXPAND_LISTS)
  if(expect STREQUAL "fails")
    set_tests_properties(layers.${name} PROPERTIES WILL_FAIL TRUE)
  endif()
endfunction()

set(game_header game/core/IReusable.h)
set(content_header content/Content.h)
set(harness_header harness/AutoPlayer.h)
vantrel_layer_check(engine_includes_game engine ${game_header} fails)
vantrel_layer_check(game_includes_content game ${content_header} fails)
vantrel_layer_check(game_includes_harness game ${harness_header} fails)
vantrel_layer_check(content_includes_harness content ${harness_header} fails)
vantrel_layer_check(game_owns_its_header game ${game_header} compiles)
vantrel_layer_check(content_owns_its_header content ${content_header} compiles)
vantrel_layer_check(harness_owns_its_header harness ${harness_header} compiles)
if(TARGET desktop)
  vantrel_layer_check(desktop_includes_game desktop ${game_header} fails)
endif()

add_test(NAME layers.game_folders_point_down
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -P ${PROJECT_SOURCE_DIR}/cmake/GameFolderOrder.cmake)
