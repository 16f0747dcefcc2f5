# The news announcements: the records of assets/news-content/NewsEntry and their pictures, each
# rasterized from its SVG under assets/news-content/pictures with rsvg-convert at 320x320, packed
# into the bundle "news-content" under QUINTARA_BUILT_CONTENT_DIR/bundles (after cmake/Art.cmake,
# which finds rsvg-convert).

set(QUINTARA_NEWS_DIR "${CMAKE_SOURCE_DIR}/assets/news-content")
set(news_stage "${CMAKE_BINARY_DIR}/news-content")
set(news_pack "${news_stage}/pack")
set(news_bundle "${QUINTARA_BUILT_CONTENT_DIR}/bundles/news-content")

file(GLOB news_records CONFIGURE_DEPENDS "${QUINTARA_NEWS_DIR}/NewsEntry/*.json")
file(GLOB news_svgs CONFIGURE_DEPENDS "${QUINTARA_NEWS_DIR}/pictures/*.svg")
set(news_pngs)
foreach(svg_file IN LISTS news_svgs)
  get_filename_component(name "${svg_file}" NAME_WE)
  set(png "${news_stage}/png/${name}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${QUINTARA_RSVG_CONVERT}" --width 320 --height 320 --output "${png}" "${svg_file}"
    DEPENDS "${svg_file}"
    COMMENT "Rasterizing the news picture ${name}"
    VERBATIM)
  list(APPEND news_pngs "${png}")
endforeach()

add_custom_command(
  OUTPUT "${news_bundle}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${news_pack}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${news_pack}/NewsEntry" "${news_pack}/pictures"
  COMMAND "${CMAKE_COMMAND}" -E copy ${news_records} "${news_pack}/NewsEntry"
  COMMAND "${CMAKE_COMMAND}" -E copy ${news_pngs} "${news_pack}/pictures"
  COMMAND quintara-bundlebuild "${news_pack}" "${news_bundle}"
  DEPENDS quintara-bundlebuild ${news_records} ${news_pngs}
  COMMENT "Packing the bundle news-content"
  VERBATIM)
add_custom_target(news_content ALL DEPENDS "${news_bundle}")
set_property(TARGET built_bundles APPEND PROPERTY QUINTARA_SHIPPED_BUNDLES news-content)
foreach(target IN ITEMS quintara screens_tests app_tests)
  if(TARGET ${target})
    add_dependencies(${target} news_content)
  endif()
endforeach()
