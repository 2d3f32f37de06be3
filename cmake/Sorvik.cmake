# sorvik_add_library(<name> [STATIC] [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# Builds a library from every .cpp in the calling folder and one GoogleTest program,
# <name>_tests, from every tests/*.cpp beside it. Each test case is still registered with
# CTest as its own process, so a crash hides nothing. Headers are included by folder name
# from the include roots platform/ and common/src/ ("foundation/Value.h", "plugin/...").
#
# The library is static, except with SORVIK_SHARED_CODE (the sanitizer build): there the
# sources compile once (<name>_objects) into a shared library (<name>_shared) that test
# programs, the host, the generators and the extensions link, and a static one
# (<name>_static) that only self-contained targets link (the frameworks and the host tests'
# probe extension, which carry their own copy of the shared code). <name> then picks one of
# the two for whatever links it.
# STATIC keeps a library static in every build (one whose code must sit in the program).
function(sorvik_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(static)
  if(ARG_STATIC)
    set(static STATIC)
  endif()
  sorvik_add_code_library(${name} ${static} SOURCES ${sources} DEPS ${ARG_DEPS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    sorvik_add_test_program(${name}_tests SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# sorvik_add_code_library(<name> [STATIC] SOURCES <files>... [DEPS <targets>...])
#
# The library of sorvik_add_library from the files given, without a test program: for
# libraries of a few files that a library of sorvik_add_library links (the shared one
# must not carry a copy of code that the program linking it has as well).
function(sorvik_add_code_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;DEPS" ${ARGN})
  set(roots ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/common/src)
  # A folder with headers only (or none yet) becomes an interface library.
  if(ARG_SOURCES AND SORVIK_SHARED_CODE AND NOT ARG_STATIC)
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    add_library(${name}_shared SHARED $<TARGET_OBJECTS:${name}_objects>)
    add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_objects>)
    set_target_properties(${name}_shared ${name}_static PROPERTIES OUTPUT_NAME ${name})
    foreach(target ${name}_objects ${name}_shared ${name}_static)
      target_include_directories(${target} PUBLIC ${roots})
      target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    endforeach()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE
      "$<IF:$<BOOL:$<TARGET_PROPERTY:SORVIK_SELF_CONTAINED>>,${name}_static,${name}_shared>")
  elseif(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${roots})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${roots})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# sorvik_library_include_directories(<name> [SYSTEM] <dirs>...)
#
# Adds public include folders to a library made by sorvik_add_library, in either build.
function(sorvik_library_include_directories name)
  set(dirs ${ARGN})
  set(system)
  if(dirs AND "${ARGV1}" STREQUAL "SYSTEM")
    list(POP_FRONT dirs)
    set(system SYSTEM)
  endif()
  if(TARGET ${name}_objects)
    foreach(target ${name}_objects ${name}_shared ${name}_static)
      target_include_directories(${target} ${system} PUBLIC ${dirs})
    endforeach()
  else()
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${name} ${system} INTERFACE ${dirs})
    else()
      target_include_directories(${name} ${system} PUBLIC ${dirs})
    endif()
  endif()
endfunction()

# sorvik_program_sources(<library> <files>...)
#
# Files compiled into every program that links <library>, directly or not, and into no
# library: hooks the sanitizers look up in the program (a shared library's are not seen).
function(sorvik_program_sources library)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_sources(${library} INTERFACE "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${ARGN}>")
endfunction()

# sorvik_self_contained(<targets>...)
#
# Marks shared libraries that carry their own copy of the shared code (they are loaded
# into processes that have another): every library of sorvik_add_library they link,
# directly or not, is the static one.
function(sorvik_self_contained)
  set_target_properties(${ARGN} PROPERTIES SORVIK_SELF_CONTAINED ON)
endfunction()

# sorvik_unity_sources(<variable> <target> <files>...)
#
# Sets <variable> to units of eight C++ files each (in the order given; other files, and those
# marked SKIP_UNITY_BUILD_INCLUSION before the call, as they are), written beside the
# target's objects. A unit includes its files by their path
# relative to it, so it reads the same in every clone and its object comes from the
# compiler cache wherever the clone is (CMake's own unit files name absolute paths).
function(sorvik_unity_sources variable target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}.units)
  set(result)
  set(batched)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(apart ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(apart OR NOT path MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND result ${path})
    else()
      list(APPEND batched ${path})
    endif()
  endforeach()
  set(index 0)
  while(batched)
    set(text)
    foreach(slot RANGE 7)
      if(NOT batched)
        break()
      endif()
      list(POP_FRONT batched path)
      file(RELATIVE_PATH relative ${folder} ${path})
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${folder}/unit_${index}.cpp CONTENT "${text}" @ONLY)
    list(APPEND result ${folder}/unit_${index}.cpp)
    math(EXPR index "${index} + 1")
  endwhile()
  set(${variable} ${result} PARENT_SCOPE)
endfunction()

# sorvik_add_test_program(<target> SOURCES <files>... [DEPS <targets>...] [LONG])
#
# One GoogleTest program from the given test files, linked with GoogleTest's main and
# GoogleMock; every case is discovered and run by CTest in its own process, and the
# program once more whole, in a shuffled order (<target>:whole; not for LONG). With
# SORVIK_UNITY_TESTS the files compile eight to a unit. LONG marks a
# program whose cases render through the built host for a minute or more: CTest starts
# them first, so a fresh build (with no timings of an earlier run) does not end on them.
function(sorvik_add_test_program target)
  cmake_parse_arguments(ARG "LONG" "" "SOURCES;DEPS" ${ARGN})
  set(cost 0)
  if(ARG_LONG)
    set(cost 100)
  endif()
  # Test files compile eight to a unit (see docs/building.md): their file-local names must
  # differ within a program.
  if(SORVIK_UNITY_TESTS AND NOT target IN_LIST SORVIK_UNITY_TESTS_EXCLUDED)
    sorvik_unity_sources(sources ${target} ${ARG_SOURCES})
    add_executable(${target} ${sources})
    # GCC warns of fixtures in anonymous namespaces once their file is not the main file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  else()
    add_executable(${target} ${ARG_SOURCES})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/testing)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE SORVIK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Every case gets a home folder inside the build, so the containers, caches and factory
  # samples the host and extensions make never land in (or read from) the user's home.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "HOME=${SORVIK_TEST_HOME}" COST ${cost})
  # The program also runs whole (sorvik_add_whole_program_tests); the LONG programs render
  # through the built host in processes of their own.
  if(NOT ARG_LONG)
    set_property(GLOBAL APPEND PROPERTY SORVIK_WHOLE_PROGRAMS ${target})
  endif()
endfunction()

# sorvik_one_extension_a_case(<targets>...)
#
# Marks test programs whose cases each load a built extension: in the sanitizer build, where
# a process holds one extension, they are not run whole.
function(sorvik_one_extension_a_case)
  set_target_properties(${ARGN} PROPERTIES SORVIK_ONE_EXTENSION_A_CASE ON)
endfunction()

# sorvik_add_whole_program_tests()
#
# Called once every test program is defined: each program of sorvik_add_test_program runs
# once more whole (<target>:whole), its cases in a shuffled order (the seed is printed; the
# same order comes back with --gtest_shuffle --gtest_random_seed=N), as a developer runs it
# to debug, so a case that leans on what another left in the process shows.
function(sorvik_add_whole_program_tests)
  get_property(programs GLOBAL PROPERTY SORVIK_WHOLE_PROGRAMS)
  foreach(target IN LISTS programs)
    get_target_property(oneExtension ${target} SORVIK_ONE_EXTENSION_A_CASE)
    if(SORVIK_SHARED_CODE AND oneExtension)
      continue()
    endif()
    add_test(NAME ${target}:whole COMMAND ${target} --gtest_shuffle --gtest_brief=1
             WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>)
    set_tests_properties(${target}:whole PROPERTIES ENVIRONMENT "HOME=${SORVIK_TEST_HOME}" COST 50)
  endforeach()
endfunction()

# sorvik_add_benchmark(<name> <source> [DEPS <targets>...])
function(sorvik_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # Every benchmark counts heap allocations through one replaced operator new.
  add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/bench/AllocationCounter.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/testing)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# sorvik_add_extension(<Name> SOURCES <files>... DEPS <targets>...
#                      RESOURCE_GENERATOR <target> RESOURCES <files>... IMAGES <files>...
#                      [ARTWORK <generators>...])
#
# Builds an extension bundle: <build>/extensions/<Name>AUv3/lib<Name>AUv3.so, exporting
# only the entry named in <Name>AUv3.map beside the sources, and its Resources/ folder.
# The library links the shared code as the host does (shared in the sanitizer build,
# where a process then holds one extension; static elsewhere).
# RESOURCES and IMAGES are relative to Resources/: the generator writes the first, the
# placeholder artwork drawer the second: the toolkit's shared images, those of the artwork
# generator registered under the extension's lower-case name, and those of the ARTWORK
# generators it borrows. Defines the targets <Name>AUv3 and
# <Name>AUv3_resources, and sets <Name>AUv3_BUNDLE to the bundle folder in the caller.
function(sorvik_add_extension name)
  cmake_parse_arguments(ARG "" "RESOURCE_GENERATOR" "SOURCES;DEPS;RESOURCES;IMAGES;ARTWORK" ${ARGN})
  set(target ${name}AUv3)
  set(bundle ${PROJECT_BINARY_DIR}/extensions/${target})
  set(resources ${bundle}/Resources)
  string(TOLOWER ${name} lower)
  list(TRANSFORM ARG_RESOURCES PREPEND ${resources}/)
  list(TRANSFORM ARG_IMAGES PREPEND ${resources}/)

  add_custom_command(OUTPUT ${ARG_RESOURCES}
      COMMAND ${ARG_RESOURCE_GENERATOR} ${resources}
      DEPENDS ${ARG_RESOURCE_GENERATOR}
      COMMENT "Generating the ${name} resources")
  # An extension without an editor yet has no images.
  if(ARG_IMAGES)
    add_custom_command(OUTPUT ${ARG_IMAGES}
        COMMAND artwork_gen ${resources} ${lower} ${ARG_ARTWORK}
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

# sorvik_add_instrument_extension(<Name> EFFECTS <targets>... IMAGES <files>... [ARTWORK <generators>...]
#                                 [SAMPLE_MODULES] [GENERATOR_SOURCES <files>...]
#                                 [GENERATOR_INCLUDES <dirs>...] [GENERATOR_DEPS <targets>...])
#
# The extension of an instrument laid out the usual way, in the calling folder:
# <lower>_extension from <Name>Descriptor.cpp on sorvik_<lower>, its editor and EFFECTS; the
# resource generator <Name>Resources from tools/<Name>{Resources,MacroTable,FactoryPrograms}.cpp
# and GENERATOR_SOURCES; the bundle of sorvik_add_extension from <Name>Entry.cpp with the
# usual resources (SAMPLE_MODULES adds the sample modules ahead of them) and the IMAGES;
# and <lower>_extension_tests from tests/<Name>{HostRender,Editor}Test.cpp, which render
# the built extension with sorvik-host. The instrument benchmark bench_<lower>, where
# there is one, links sorvik_<lower>. Sets <Name>AUv3_BUNDLE in the caller.
function(sorvik_add_instrument_extension name)
  cmake_parse_arguments(ARG "SAMPLE_MODULES" ""
      "EFFECTS;IMAGES;ARTWORK;GENERATOR_SOURCES;GENERATOR_INCLUDES;GENERATOR_DEPS" ${ARGN})
  string(TOLOWER ${name} lower)
  string(TOUPPER ${name} upper)
  set(library ${lower}_extension)
  add_library(${library} STATIC ${name}Descriptor.cpp)
  target_include_directories(${library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC sorvik_${lower} sorvik_${lower}_editor ${ARG_EFFECTS} sorvik_plugin
                        sorvik_foundation)

  set(generator ${name}Resources)
  add_executable(${generator} tools/${name}Resources.cpp tools/${name}MacroTable.cpp tools/${name}FactoryPrograms.cpp
                 ${ARG_GENERATOR_SOURCES})
  target_include_directories(${generator} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools ${ARG_GENERATOR_INCLUDES})
  target_link_libraries(${generator} PRIVATE ${library} sorvik_extension_resources ${ARG_GENERATOR_DEPS}
                        sorvik_plugin sorvik_foundation)

  set(modules)
  if(ARG_SAMPLE_MODULES)
    set(modules ${name}_mspara.bin.mod ${name}_smplpara.bin.mod ${name}_smpldata.bin.mod)
  endif()
  sorvik_add_extension(${name}
      SOURCES ${name}Entry.cpp
      DEPS ${library} sorvik_toolkit sorvik_ui sorvik_plugin sorvik_audiounit sorvik_scale sorvik_foundation
      RESOURCE_GENERATOR ${generator}
      RESOURCES ${modules} ${name}/readme.json ${name}/${name}.macro ${name}/${name}.chunk ${name}/${name}.misc
                ${name}/${name}.ccmap ${name}/parameters.json
      IMAGES ${ARG_IMAGES}
      ARTWORK ${ARG_ARTWORK})
  set(bundle ${${name}AUv3_BUNDLE})
  set(${name}AUv3_BUNDLE ${bundle} PARENT_SCOPE)

  set(tests ${lower}_extension_tests)
  sorvik_add_test_program(${tests}
      SOURCES tests/${name}HostRenderTest.cpp tests/${name}EditorTest.cpp
              ${PROJECT_SOURCE_DIR}/host/tests/MidiBytes_support.cpp
      DEPS ${library} sorvik_host sorvik_toolkit sorvik_ui sorvik_audiounit sorvik_scale
      LONG)
  target_include_directories(${tests} PRIVATE ${PROJECT_SOURCE_DIR}/host/tests)
  target_compile_definitions(${tests} PRIVATE
      SORVIK_HOST_PROGRAM="$<TARGET_FILE:sorvik-host>"
      ${upper}_EXTENSIONS_DIR="${PROJECT_BINARY_DIR}/extensions"
      ${upper}_BUNDLE_DIR="${bundle}")
  add_dependencies(${tests} sorvik-host ${name}AUv3)

  if(TARGET bench_${lower})
    target_link_libraries(bench_${lower} PRIVATE sorvik_${lower})
  endif()
endfunction()

# sorvik_relocate_path_definitions()
#
# Called once every target is defined. A compile definition whose value is a path in the
# build folder or the source tree ("<folder>/..." or "$<TARGET_FILE:target>") becomes a call
# that finds that path at run time (testing/BuildPaths.h, included first in every file of such
# a target), so no object names the folder it was built in: a build in a new folder, a fresh
# clone, takes every object from the compiler cache.
function(sorvik_relocate_path_definitions)
  set(folders ${PROJECT_SOURCE_DIR})
  set(targets)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(inside DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    get_property(defined DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND folders ${inside})
    list(APPEND targets ${defined})
  endwhile()
  set(paths ::sorvik::build_paths)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
      continue()
    endif()
    set(relocated)
    set(changed OFF)
    foreach(definition IN LISTS definitions)
      if(definition MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=\"(.*)\"$")
        set(name ${CMAKE_MATCH_1})
        set(value ${CMAKE_MATCH_2})
        string(FIND "${value}/" "${PROJECT_BINARY_DIR}/" in_build)
        string(FIND "${value}/" "${PROJECT_SOURCE_DIR}/" in_source)
        if(value MATCHES "^\\$<TARGET_FILE:([^>]+)>$")
          set(definition
              "${name}=${paths}::inBuild(\"$<PATH:RELATIVE_PATH,$<TARGET_FILE:${CMAKE_MATCH_1}>,${PROJECT_BINARY_DIR}>\")")
          set(changed ON)
        elseif(in_build EQUAL 0)
          file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${value})
          set(definition "${name}=${paths}::inBuild(\"${relative}\")")
          set(changed ON)
        elseif(in_source EQUAL 0)
          file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${value})
          set(definition "${name}=${paths}::inSource(\"${relative}\")")
          set(changed ON)
        endif()
      endif()
      list(APPEND relocated "${definition}")
    endforeach()
    if(changed)
      set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${relocated}")
      target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/testing)
      target_compile_options(${target} PRIVATE -include BuildPaths.h)
    endif()
  endforeach()
endfunction()
