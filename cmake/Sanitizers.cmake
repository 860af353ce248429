if(OMB_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(OMB_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT OMB_SANITIZE STREQUAL "")
  message(FATAL_ERROR "OMB_SANITIZE must be empty, address or thread")
endif()

# libFuzzer targets: every library gets coverage instrumentation (ASan + UBSan come from
# OMB_SANITIZE=address); only the fuzz executables link the fuzzer's main.
if(OMB_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "OMB_BUILD_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
