# Shared build rules: warnings as errors on our own code, one library per folder,
# one test executable per test file so a fault stays with its file.

set(SILTA_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)

include(cmake/SiltaBuildSpeed.cmake)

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
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${SILTA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# silta_tests(DIR DEPS ...): each tests/DIR/*_test.cpp becomes its own GoogleTest executable.
function(silta_tests dir)
  silta_tests_with_main(${dir} GTest::gtest_main ${ARGN})
endfunction()

# silta_gui_tests(DIR DEPS ...): as silta_tests, for widgets: a QApplication, offscreen.
function(silta_gui_tests dir)
  silta_tests_with_main(${dir} silta_gui_test_main ${ARGN})
endfunction()

function(silta_tests_with_main dir main)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  string(REPLACE "/" "_" prefix ${dir})
  # tests_<prefix> builds just this folder's tests (the ThreadSanitizer run builds a few folders).
  if(NOT TARGET tests_${prefix})
    add_custom_target(tests_${prefix})
  endif()
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target test_${prefix}_${stem})
    add_executable(${target} ${src})
    target_compile_options(${target} PRIVATE ${SILTA_WARNINGS})
    target_link_libraries(${target} PRIVATE ${main} ${ARGN} silta_test_support GTest::gtest GTest::gmock)
    silta_test_pch(${target} ${prefix} ${main} ${ARGN})
    add_dependencies(tests_${prefix} ${target})
    add_test(NAME ${dir}/${stem} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${dir}/${stem} PROPERTIES TIMEOUT 300 LABELS ${prefix} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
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
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${SILTA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
