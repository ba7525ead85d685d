# Shared build rules: warnings as errors on our own code, one library per folder,
# one test program per test folder, run file by file so a fault stays with its file.

set(SILTA_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

include(cmake/SiltaBuildSpeed.cmake)
include(cmake/SiltaTestCosts.cmake)

# silta_library(NAME DIR [DEPS ...]): every .cpp under DIR (recursively) into one static library.
function(silta_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    # A folder whose first sources are still to come: headers only for now.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  silta_unity_sources(units ${name} ${sources})
  add_library(${name} STATIC ${units})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${SILTA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# silta_tests(DIR DEPS ...): the tests/DIR/*_test.cpp files become one GoogleTest program,
# tests_<DIR with _ for />, and each file its own ctest entry DIR/<stem> that runs only that
# file's cases (--silta_file=<stem>): one link per folder, a failure still names file and case.
function(silta_tests dir)
  silta_tests_with_main(${dir} silta_test_main ${ARGN})
endfunction()

# silta_test_tree(OUT DIR DEPS ...): for a library in folders by concern, whose tests mirror
# them: each folder tests/DIR/<sub> becomes its program (silta_tests), tests_<DIR with _ for />
# builds them all, and every test under DIR carries that name as a label too, so a run selects
# the whole tree by one target and one label. OUT gets the folders.
function(silta_test_tree out dir)
  silta_test_tree_with_main(folders ${dir} silta_test_main ${ARGN})
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# silta_gui_test_tree(OUT DIR DEPS ...): as silta_test_tree, for widgets (silta_gui_tests).
function(silta_gui_test_tree out dir)
  silta_test_tree_with_main(folders ${dir} silta_gui_test_main ${ARGN})
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(silta_test_tree_with_main out dir main)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  set(folders "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
      list(APPEND folders ${entry})
    endif()
  endforeach()
  string(REPLACE "/" "_" group ${dir})
  if(NOT TARGET tests_${group})
    add_custom_target(tests_${group})
  endif()
  foreach(folder ${folders})
    silta_tests_with_main(${folder} ${main} ${ARGN})
    string(REPLACE "/" "_" prefix ${folder})
    if(TARGET tests_${prefix})
      add_dependencies(tests_${group} tests_${prefix})
    endif()
  endforeach()
  get_property(tree_tests DIRECTORY PROPERTY TESTS)
  # Only the folders' tests: a test DIR/<name> of its own (a tool run) keeps its labels.
  list(FILTER tree_tests INCLUDE REGEX "^${dir}/[^/]+/")
  if(tree_tests)
    set_property(TEST ${tree_tests} APPEND PROPERTY LABELS ${group})
  endif()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# silta_gui_tests(DIR DEPS ...): as silta_tests, for widgets: a QApplication, offscreen.
function(silta_gui_tests dir)
  silta_tests_with_main(${dir} silta_gui_test_main ${ARGN})
endfunction()

function(silta_tests_with_main dir main)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  string(REPLACE "/" "_" prefix ${dir})
  # tests_<prefix> is also what the ThreadSanitizer run builds for a folder.
  set(target tests_${prefix})
  silta_unity_sources(units ${target} ${tests})
  add_executable(${target} ${units})
  target_compile_options(${target} PRIVATE ${SILTA_WARNINGS})
  # A test program's own code is set-up and checks, not what it tests: it compiles
  # unoptimised, in about half the time, and the code under test keeps its -O2 (-O1 under TSan).
  target_compile_options(${target} PRIVATE -O0)
  target_link_libraries(${target} PRIVATE ${main} ${ARGN} silta_test_support GTest::gtest GTest::gmock)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    # A file with shards (cmake/SiltaTestCosts.cmake) is several entries <file>/<k>of<n>,
    # each running its share of the file's cases, so they run at once.
    silta_test_shards(shards ${dir}/${stem})
    set(entries "")
    if(shards GREATER 1)
      math(EXPR last "${shards} - 1")
      foreach(k RANGE ${last})
        math(EXPR number "${k} + 1")
        set(entry ${dir}/${stem}/${number}of${shards})
        add_test(NAME ${entry} COMMAND ${target} --silta_file=${stem} --gtest_brief=1)
        set_tests_properties(${entry} PROPERTIES
                             ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${k}")
        list(APPEND entries ${entry})
      endforeach()
    else()
      add_test(NAME ${dir}/${stem} COMMAND ${target} --silta_file=${stem} --gtest_brief=1)
      set_tests_properties(${dir}/${stem} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
      set(entries ${dir}/${stem})
    endif()
    # A sanitizer slows a test that computes several times over, and the tests share the cores
    # four to one: its hang guard is three times as long.
    if(SILTA_SANITIZE)
      set(timeout 900)
    else()
      set(timeout 300)
    endif()
    math(EXPR timeout "${timeout} * ${SILTA_TEST_GUARD_SCALE}")
    set_tests_properties(${entries} PROPERTIES TIMEOUT ${timeout} LABELS ${prefix})
    # A test that draws its cases from seeds (tests/support/run_seeds.h) carries the label
    # randomised: scripts/explore.sh runs those on fresh seeds.
    file(STRINGS ${src} seeded REGEX "SeedRuns\\(|ForEachSeed\\(" LIMIT_COUNT 1)
    if(seeded)
      set_property(TEST ${entries} APPEND PROPERTY LABELS randomised)
    endif()
    foreach(entry ${entries})
      silta_test_cost(${entry})
    endforeach()
  endforeach()
endfunction()

# silta_qt_library(NAME DIR [DEPS ...]): every .cpp under DIR into one static library with moc.
function(silta_qt_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources MATCHES "\\.cpp")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  # The batches compile the sources; the sources stay listed, uncompiled, for moc to scan.
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "\\.cpp$")
  silta_unity_sources(units ${name} ${cpp_sources})
  set(batched ${cpp_sources})
  list(REMOVE_ITEM batched ${units})
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  add_library(${name} STATIC ${units} ${batched} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${SILTA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# silta_tests_start_server(DIR): DIR's test program starts the real server program (its process
# and end-to-end tests): it builds after the server and finds its path in a generated header,
# so the absolute path reaches only the files that include it and the rest stay in ccache
# across clones.
function(silta_tests_start_server dir)
  string(REPLACE "/" "_" prefix ${dir})
  if(TARGET tests_${prefix})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/generated/server_executable/${prefix}/silta_server_executable.h
         CONTENT "#define SILTA_SERVER_EXECUTABLE \"$<TARGET_FILE:SiltaServer>\"\n")
    target_include_directories(tests_${prefix} PRIVATE ${CMAKE_BINARY_DIR}/generated/server_executable/${prefix})
    add_dependencies(tests_${prefix} SiltaServer)
  endif()
endfunction()
