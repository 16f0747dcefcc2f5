# Helpers shared by every folder's CMakeLists.

# The folders named by DIR (relative ones under the current source folder), or that folder.
macro(quintara_dirs)
  set(dirs "")
  if(NOT Q_DIR)
    set(Q_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  foreach(dir IN LISTS Q_DIR)
    get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND dirs "${dir}")
  endforeach()
endmacro()

# Takes the sources of DIR's EXCLUDE subfolders (libraries of their own) out of `found`.
macro(quintara_drop_excluded)
  foreach(sub IN LISTS Q_EXCLUDE)
    file(GLOB_RECURSE excluded "${dir}/${sub}/*.cpp")
    list(REMOVE_ITEM found ${excluded})
  endforeach()
endmacro()

# quintara_library(NAME DIR <dir> ... [EXCLUDE <subfolder> ...] [DEPS ...])
# One static library from every .cpp under each DIR except those in tests/, testsupport/ and fuzz/
# folders below it and in the EXCLUDE subfolders of DIR (libraries of their own).
function(quintara_library name)
  cmake_parse_arguments(Q "" "" "DIR;DEPS;EXCLUDE" ${ARGN})
  quintara_dirs()
  set(srcs "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.cpp")
    list(FILTER found EXCLUDE REGEX "(^|/)(tests|testsupport|fuzz)/")
    list(TRANSFORM found PREPEND "${dir}/")
    quintara_drop_excluded()
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${Q_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${Q_DEPS})
  endif()
endfunction()

# quintara_tests(NAME DIR <dir> ... [EXCLUDE <subfolder> ...] [DEPS ...])
# One test program from every .cpp in a tests/ folder under each DIR (DIR/tests and each topic's
# DIR/<topic>/tests) outside the EXCLUDE subfolders, run through CTest. DEPS name what the tests
# use, with the test support of their layer (<layer>_testsupport), whose reset hooks then run
# after every test.
function(quintara_tests name)
  cmake_parse_arguments(Q "" "" "DIR;DEPS;EXCLUDE" ${ARGN})
  if(NOT QUINTARA_TESTS)
    return()
  endif()
  quintara_dirs()
  set(srcs "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(FILTER found INCLUDE REGEX "/tests/[^/]+\\.cpp$")
    quintara_drop_excluded()
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_property(GLOBAL APPEND PROPERTY QUINTARA_TEST_PROGRAMS ${name})
  # engine_testmain: GoogleTest's main with the listener that runs the linked layers' reset hooks.
  target_link_libraries(${name} PRIVATE ${Q_DEPS} GTest::gmock engine_testmain)
  target_compile_definitions(${name} PRIVATE
    QUINTARA_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets"
    QUINTARA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUINTARA_GENERATED_AUDIO_DIR="${QUINTARA_GENERATED_AUDIO_DIR}"
    QUINTARA_BUILT_CONTENT_DIR="${QUINTARA_BUILT_CONTENT_DIR}")
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_FRAMEBUFFER_ACCELERATION=0;SDL_AUDIODRIVER=disk;SDL_DISKAUDIODELAY=0;SDL_DISKAUDIOFILE=/dev/null")
endfunction()

# quintara_testsupport(NAME [DIR <dir>] [DEPS ...] [RESETS <symbol>])
# A layer's test support (its testsupport/ folder), for its own tests and those of the layers
# above: a static library from the .cpp files in DIR, header-only when there are none. DEPS are
# the layer's library and the test support of the layers below. RESETS names the variable by
# which a file of DIR registers the layer's reset hook (engine/testsupport/TestResets.h): every
# program linking NAME is linked with it, although no code refers to it, so the hook runs there.
function(quintara_testsupport name)
  cmake_parse_arguments(Q "" "DIR;RESETS" "DEPS" ${ARGN})
  if(NOT QUINTARA_TESTS)
    return()
  endif()
  if(NOT Q_DIR)
    set(Q_DIR "${CMAKE_CURRENT_SOURCE_DIR}/testsupport")
  endif()
  quintara_library(${name} DIR ${Q_DIR} DEPS ${Q_DEPS})
  if(Q_RESETS)
    target_link_options(${name} INTERFACE "LINKER:--undefined=${Q_RESETS}")
    # The layer's library is the first of DEPS: a program linking it gets these resets too.
    list(GET Q_DEPS 0 layer)
    set_property(GLOBAL APPEND PROPERTY QUINTARA_LAYER_RESETS "${layer}=${name}")
  endif()
endfunction()

# quintara_link_layer_resets()
# Called once every folder is added: every test program links the test support of each layer it
# names on its link line that has reset hooks, so those hooks run after each of its tests (a
# static of a layer that a test dirties is put back also where DEPS did not name the support).
function(quintara_link_layer_resets)
  get_property(programs GLOBAL PROPERTY QUINTARA_TEST_PROGRAMS)
  get_property(layers GLOBAL PROPERTY QUINTARA_LAYER_RESETS)
  foreach(program IN LISTS programs)
    get_target_property(linked ${program} LINK_LIBRARIES)
    foreach(entry IN LISTS layers)
      string(REPLACE "=" ";" entry "${entry}")
      list(GET entry 0 layer)
      list(GET entry 1 support)
      if(layer IN_LIST linked AND NOT support IN_LIST linked)
        target_link_libraries(${program} PRIVATE ${support})
      endif()
    endforeach()
  endforeach()
endfunction()
