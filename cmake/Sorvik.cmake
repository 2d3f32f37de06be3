# sorvik_add_library(<name> [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# Builds a static library from every .cpp in the calling folder and one GoogleTest
# program, <name>_tests, from every tests/*.cpp beside it. Each test case is still
# registered with CTest as its own process, so a crash hides nothing. Headers are
# included by folder name from the include roots platform/ and common/src/
# ("foundation/Value.h", "plugin/...").
function(sorvik_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A folder with headers only (or none yet) becomes an interface library.
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope}
    ${PROJECT_SOURCE_DIR}/platform
    ${PROJECT_SOURCE_DIR}/common/src)
  target_link_libraries(${name} ${scope} ${ARG_DEPS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    sorvik_add_test_program(${name}_tests SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# sorvik_add_test_program(<target> SOURCES <files>... [DEPS <targets>...])
#
# One GoogleTest program from the given test files, linked with GoogleTest's main and
# GoogleMock; every case is discovered and run by CTest in its own process.
function(sorvik_add_test_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/testing)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    SORVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SORVIK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
endfunction()

# sorvik_add_benchmark(<name> <source> [DEPS <targets>...])
function(sorvik_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # Every benchmark counts heap allocations through one replaced operator new.
  add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/bench/AllocationCounter.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# sorvik_add_extension(<Name> SOURCES <files>... DEPS <targets>...
#                      RESOURCE_GENERATOR <target> RESOURCES <files>... IMAGES <files>...
#                      [ARTWORK <generators>...])
#
# Builds an extension bundle: <build>/extensions/<Name>AUv3/lib<Name>AUv3.so, exporting
# only the entry named in <Name>AUv3.map beside the sources, and its Resources/ folder.
# RESOURCES and IMAGES are relative to Resources/: the generator writes the first, the
# placeholder artwork drawer the second (with the ARTWORK generators kept for this
# extension besides the shared ones). Defines the targets <Name>AUv3 and
# <Name>AUv3_resources, and sets <Name>AUv3_BUNDLE to the bundle folder in the caller.
function(sorvik_add_extension name)
  cmake_parse_arguments(ARG "" "RESOURCE_GENERATOR" "SOURCES;DEPS;RESOURCES;IMAGES;ARTWORK" ${ARGN})
  set(target ${name}AUv3)
  set(bundle ${PROJECT_BINARY_DIR}/extensions/${target})
  set(resources ${bundle}/Resources)
  list(TRANSFORM ARG_RESOURCES PREPEND ${resources}/)
  list(TRANSFORM ARG_IMAGES PREPEND ${resources}/)

  add_custom_command(OUTPUT ${ARG_RESOURCES}
      COMMAND ${ARG_RESOURCE_GENERATOR} ${resources}
      DEPENDS ${ARG_RESOURCE_GENERATOR}
      COMMENT "Generating the ${name} resources")
  # An extension without an editor yet has no images.
  if(ARG_IMAGES)
    add_custom_command(OUTPUT ${ARG_IMAGES}
        COMMAND artwork_gen ${resources} ${ARG_ARTWORK}
        DEPENDS artwork_gen
        COMMENT "Drawing the ${name} editor images")
  endif()
  add_custom_target(${target}_resources DEPENDS ${ARG_RESOURCES} ${ARG_IMAGES})

  set(map ${CMAKE_CURRENT_SOURCE_DIR}/${target}.map)
  add_library(${target} SHARED ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      LIBRARY_OUTPUT_DIRECTORY ${bundle}
      LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  add_dependencies(${target} ${target}_resources)
  set(${target}_BUNDLE ${bundle} PARENT_SCOPE)
endfunction()
