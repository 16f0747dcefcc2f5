# The UI sprites: every entry of assets/ui/sprites.json is rasterized from its SVG with
# rsvg-convert (librsvg2-bin) at the pixel size it names, and the PNGs with the manifest are
# packed into the bundle "ui-sprites" under QUINTARA_BUILT_CONTENT_DIR/bundles, where the game run
# from the build tree finds it. docs/ART.md says how to add a sprite.

find_program(QUINTARA_RSVG_CONVERT rsvg-convert)
if(NOT QUINTARA_RSVG_CONVERT)
  message(FATAL_ERROR
    "rsvg-convert was not found. The UI sprites are rasterized from SVG at build time: install "
    "librsvg2-bin (scripts/install-deps does), or point QUINTARA_RSVG_CONVERT at the program.")
endif()

set(QUINTARA_UI_ART_DIR "${CMAKE_SOURCE_DIR}/assets/ui")
set(QUINTARA_UI_SPRITE_MANIFEST "${QUINTARA_UI_ART_DIR}/sprites.json")
set(ui_sprites_stage "${CMAKE_BINARY_DIR}/ui-sprites")
set(ui_sprites_bundle "${QUINTARA_BUILT_CONTENT_DIR}/bundles/ui-sprites")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUINTARA_UI_SPRITE_MANIFEST}")

file(READ "${QUINTARA_UI_SPRITE_MANIFEST}" ui_manifest)
string(JSON ui_count ERROR_VARIABLE ui_json_error LENGTH "${ui_manifest}" sprites)
if(ui_json_error)
  message(FATAL_ERROR "${QUINTARA_UI_SPRITE_MANIFEST}: ${ui_json_error}")
endif()

set(ui_pngs)
set(ui_names)
set(ui_used_svgs)
math(EXPR ui_last "${ui_count} - 1")
foreach(i RANGE ${ui_last})
  string(JSON name GET "${ui_manifest}" sprites ${i} name)
  string(JSON width GET "${ui_manifest}" sprites ${i} width)
  string(JSON height GET "${ui_manifest}" sprites ${i} height)
  string(JSON svg ERROR_VARIABLE no_svg GET "${ui_manifest}" sprites ${i} svg)
  if(no_svg)
    set(svg "${name}")
  endif()
  string(JSON style ERROR_VARIABLE no_style GET "${ui_manifest}" sprites ${i} style)
  if(NOT name MATCHES "^[a-z0-9]+(-[a-z0-9]+)*$")
    message(FATAL_ERROR "${QUINTARA_UI_SPRITE_MANIFEST}: sprite name \"${name}\" is not lower-case words joined by '-'")
  endif()
  if(name IN_LIST ui_names)
    message(FATAL_ERROR "${QUINTARA_UI_SPRITE_MANIFEST}: sprite \"${name}\" is listed twice")
  endif()
  if(NOT width MATCHES "^[1-9][0-9]*$" OR NOT height MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${QUINTARA_UI_SPRITE_MANIFEST}: sprite \"${name}\" needs a whole width and height in pixels")
  endif()
  set(svg_file "${QUINTARA_UI_ART_DIR}/${svg}.svg")
  if(NOT EXISTS "${svg_file}")
    message(FATAL_ERROR "${QUINTARA_UI_SPRITE_MANIFEST}: sprite \"${name}\" is drawn from ${svg_file}, which does not exist")
  endif()
  set(style_args)
  set(style_file)
  if(NOT no_style)
    set(style_file "${QUINTARA_UI_ART_DIR}/${style}")
    if(NOT EXISTS "${style_file}")
      message(FATAL_ERROR "${QUINTARA_UI_SPRITE_MANIFEST}: sprite \"${name}\" names the stylesheet ${style_file}, which does not exist")
    endif()
    set(style_args --stylesheet "${style_file}")
  endif()
  set(png "${ui_sprites_stage}/png/${name}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${QUINTARA_RSVG_CONVERT}" --width ${width} --height ${height} ${style_args} --output "${png}" "${svg_file}"
    DEPENDS "${svg_file}" ${style_file}
    COMMENT "Rasterizing the UI sprite ${name} (${width}x${height})"
    VERBATIM)
  list(APPEND ui_pngs "${png}")
  list(APPEND ui_names "${name}")
  list(APPEND ui_used_svgs "${svg_file}")
endforeach()

# An SVG that no entry draws is a sprite someone forgot to list.
file(GLOB ui_svgs CONFIGURE_DEPENDS "${QUINTARA_UI_ART_DIR}/*.svg")
foreach(svg_file IN LISTS ui_svgs)
  if(NOT svg_file IN_LIST ui_used_svgs)
    message(FATAL_ERROR "${svg_file} is not drawn by any entry of ${QUINTARA_UI_SPRITE_MANIFEST}: add its entry")
  endif()
endforeach()

# Packed from a fresh folder of exactly the listed sprites, so a sprite taken off the list
# leaves the bundle with it.
set(ui_pack "${ui_sprites_stage}/pack")
add_custom_command(
  OUTPUT "${ui_sprites_bundle}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${ui_pack}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${ui_pack}"
  COMMAND "${CMAKE_COMMAND}" -E copy ${ui_pngs} "${QUINTARA_UI_SPRITE_MANIFEST}" "${ui_pack}"
  COMMAND quintara-bundlebuild "${ui_pack}" "${ui_sprites_bundle}"
  DEPENDS quintara-bundlebuild ${ui_pngs} "${QUINTARA_UI_SPRITE_MANIFEST}"
  COMMENT "Packing the bundle ui-sprites"
  VERBATIM)
add_custom_target(ui_sprites ALL DEPENDS "${ui_sprites_bundle}")
# Shipped beside the content bundles: the manifest bundle "Bundles" lists it.
set_property(TARGET built_bundles APPEND PROPERTY QUINTARA_SHIPPED_BUNDLES ui-sprites)
# The game and the programs whose screens draw the sprites build them first.
foreach(target IN ITEMS quintara presentation_tests screens_tests puzzle_tests tutorial_tests app_tests)
  if(TARGET ${target})
    add_dependencies(${target} ui_sprites)
  endif()
endforeach()
