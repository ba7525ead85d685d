# Build speed: ccache with keys that a fresh clone shares, lld for the links, and unity batches.

# The base folder makes the cache keys relative to the source root and the build folder stays
# out of the hash, so a fresh clone elsewhere reuses what a local build of the same code filled.
# Depend mode takes the headers from the compiler's dependency file instead of running the
# preprocessor once more, which a cold cache otherwise costs on every file.
# ccache's check of header times stays on: without it a header edited while a file compiles
# caches the old object under the new header's key, and every later build reuses it.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(silta_ccache ${CMAKE_COMMAND} -E env
      CCACHE_DEPEND=1 CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${silta_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${silta_ccache})
endif()

# lld links the test programs in a third of the time of the default linker.
find_program(SILTA_LLD ld.lld)
if(SILTA_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()

# Unity builds: a library's or a test folder's files compile in batches, each batch one translation
# unit that includes them by their path below the source root, so the standard library, GoogleTest
# and Qt are parsed once a batch. The batch files name no absolute path, so a fresh clone still hits
# the cache. CMake's own UNITY_BUILD names each file by its absolute path until CMake 4.0
# (UNITY_BUILD_RELOCATABLE), and Debian 12 ships 3.25, so a clone elsewhere would miss every batch.
# __FILE__ stays each file's own, so a failure still names its file and case.
set(SILTA_UNITY_BATCH 16 CACHE STRING "Source files per unity batch (1 compiles each file alone)")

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
