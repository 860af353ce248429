# Warnings for our own code only (never for system headers).
add_library(omb_warnings INTERFACE)
target_compile_options(omb_warnings INTERFACE -Wall -Wextra $<$<BOOL:${OMB_WERROR}>:-Werror>)

# omb_library(NAME DIR [LIBS...]): a static library of every .cpp directly in DIR.
function(omb_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE omb_warnings)
endfunction()

# omb_tests(NAME DIR [LIBS...]): one GoogleTest executable of DIR/*_test.cpp, and one of
# DIR/*_thread_test.cpp (the concurrency tests, also run under ThreadSanitizer).
function(omb_tests name dir)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB threaded CONFIGURE_DEPENDS ${dir}/*_thread_test.cpp)
  set(plain ${all})
  if(threaded)
    list(REMOVE_ITEM plain ${threaded})
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*_fixture.cpp)
  if(plain AND NOT OMB_SANITIZE STREQUAL "thread")
    add_executable(${name} ${plain} ${helpers})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads omb_warnings)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")
  endif()
  if(threaded)
    add_executable(${name}_threads ${threaded} ${helpers})
    target_link_libraries(${name}_threads PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads omb_warnings)
    add_test(NAME ${name}_threads COMMAND ${name}_threads)
    set_tests_properties(${name}_threads PROPERTIES LABELS threads TIMEOUT 900
      ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")
  endif()
endfunction()
