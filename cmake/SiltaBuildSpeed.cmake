# Build speed: the test programs are most of the build (about 200 files, each parsing GoogleTest,
# the standard library and often Qt), so they can share precompiled headers, and everything links
# with lld where it is installed. (-O1 for the test files saved a fifth of their time but woke
# GCC 12's false -Warray-bounds errors in std::string code, so they keep the build's flags.)

# Off by default: the precompiled header saves parsing GoogleTest and the standard headers in
# each headless test file, but ccache hashes the header's binary, which holds the build folder's
# paths, so a fresh clone misses every such file in a cache that a local build filled. And GCC 12
# reports its false -Warray-bounds, -Wstringop-overread and -Wstringop-overflow findings inside
# libstdc++'s string code through it (system headers lose their exemption), so the programs that
# use it build without those three flow warnings. The Qt programs' files showed no gain from
# theirs in a sample; SILTA_QT_TEST_PCH adds them.
option(SILTA_TEST_PCH "Precompiled headers for the headless test programs" OFF)
option(SILTA_QT_TEST_PCH "Precompiled headers for the test programs that use Qt" OFF)
set(SILTA_TEST_PCH_WARNINGS -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)

# Precompiled headers under ccache: __DATE__ and the header's definitions must not defeat the
# cache, and depend mode saves the extra preprocessor run that a cold cache otherwise costs.
# ccache's check of header times stays on: without it a header edited while a file compiles
# caches the old object under the new header's key, and every later build reuses it.
# The base folder makes the cache keys relative to the source root and the build folder stays
# out of the hash, so a fresh clone elsewhere reuses what a local build of the same code filled.
if(CCACHE_PROGRAM)
  set(silta_ccache ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros
      CCACHE_DEPEND=1 CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${silta_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${silta_ccache})
endif()

# lld links the test programs in a third of the time of the default linker.
find_program(SILTA_LLD ld.lld)
if(SILTA_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()

# silta_uses_qt(OUT TARGETS...): whether any of TARGETS links Qt, directly or through others;
# Qt adds -fPIC and its own definitions, so those programs cannot share the plain header.
function(silta_uses_qt out)
  set(pending ${ARGN})
  set(seen "")
  set(result OFF)
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^Qt6?::|^Qt6?[A-Z]")
      set(result ON)
      break()
    endif()
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(type ${item} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\\\1" link "${link}")
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} ${alone} ${result} PARENT_SCOPE)
endfunction()

# silta_test_pch(TARGET FOLDER MAIN DEPS...): gives a test program its precompiled header.
# Programs with the same flags reuse one header from a small owner program: one for the plain
# tests, one for the widget tests; a plain test folder whose libraries bring Qt has its own.
function(silta_test_pch target folder main)
  if(NOT SILTA_TEST_PCH)
    return()
  endif()
  if(NOT SILTA_QT_TEST_PCH)
    silta_uses_qt(qt ${main} ${ARGN})
    if(qt)
      return()
    endif()
  endif()
  if(main STREQUAL "silta_gui_test_main")
    set(group gui)
    set(header ${PROJECT_SOURCE_DIR}/tests/support/pch/gui_test_pch.h)
    # The flags every widget test has: those of its main() and of Qt Test.
    set(host_links Qt6::Widgets Qt6::Test GTest::gtest)
  else()
    set(header ${PROJECT_SOURCE_DIR}/tests/support/pch/test_pch.h)
    silta_uses_qt(qt ${ARGN})
    if(qt)
      set(group ${folder})
      set(host_links ${ARGN} GTest::gtest)
    else()
      set(group plain)
      set(host_links GTest::gtest)
    endif()
  endif()
  set(host silta_test_pch_${group})
  if(NOT TARGET ${host})
    add_executable(${host} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/support/pch/pch_host.cpp)
    target_compile_options(${host} PRIVATE ${SILTA_WARNINGS} ${SILTA_TEST_PCH_WARNINGS})
    target_link_libraries(${host} PRIVATE ${host_links})
    target_precompile_headers(${host} PRIVATE ${header})
  endif()
  target_compile_options(${target} PRIVATE ${SILTA_TEST_PCH_WARNINGS})
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# Unity builds: a library's or a test folder's files compile in batches, each batch one translation unit that
# includes them by their path below the source root, so the standard library, GoogleTest and Qt
# are parsed once a batch. The batch files name no absolute path, so a fresh clone still hits the
# cache. __FILE__ stays each file's own, so a failure still names its file and case.
set(SILTA_UNITY_BATCH 8 CACHE STRING "Source files per unity batch (1 compiles each file alone)")

# silta_unity_sources(OUT TARGET SOURCES...): SOURCES as unity batch files for TARGET, in
# batches of even size; a batch of one is the file itself.
# A source with the property SILTA_UNITY_ALONE (its system headers clash with others', such as
# X11's macros or the kernel's termios) compiles on its own.
function(silta_unity_sources out target)
  set(sources "")
  set(alone "")
  foreach(src ${ARGN})
    get_source_file_property(single ${src} SILTA_UNITY_ALONE)
    if(single)
      list(APPEND alone ${src})
    else()
      list(APPEND sources ${src})
    endif()
  endforeach()
  list(LENGTH sources total)
  if(SILTA_UNITY_BATCH LESS_EQUAL 1 OR total LESS_EQUAL 1)
    set(${out} ${alone} ${sources} PARENT_SCOPE)
    return()
  endif()
  list(SORT sources)
  math(EXPR batch_count "(${total} + ${SILTA_UNITY_BATCH} - 1) / ${SILTA_UNITY_BATCH}")
  set(result "")
  set(position 0)
  math(EXPR last_batch "${batch_count} - 1")
  foreach(batch RANGE ${last_batch})
    # Batch sizes differ by at most one: the first (total mod batch_count) take one more.
    math(EXPR size "${total} / ${batch_count}")
    math(EXPR longer "${total} % ${batch_count}")
    if(batch LESS longer)
      math(EXPR size "${size} + 1")
    endif()
    list(SUBLIST sources ${position} ${size} members)
    math(EXPR position "${position} + ${size}")
    if(size EQUAL 1)
      list(APPEND result ${members})
      continue()
    endif()
    set(content "")
    foreach(src ${members})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${src})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(unity ${CMAKE_BINARY_DIR}/unity/${target}_${batch}.cpp)
    file(CONFIGURE OUTPUT ${unity} CONTENT "${content}")
    list(APPEND result ${unity})
  endforeach()
  set(${out} ${alone} ${result} PARENT_SCOPE)
endfunction()
