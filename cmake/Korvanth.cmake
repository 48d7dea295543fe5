# Shared build settings and helpers for the game's targets.

add_library(korvanth_warnings INTERFACE)
target_compile_options(korvanth_warnings INTERFACE -Wall -Wextra
  # The blitters pass 32-byte pixel vectors by value between functions built for AVX2; GCC
  # notes that the ABI of such calls changed in GCC 4.6, which concerns no interface here.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-psabi>)

# A static library of the game or the platform, with the src/ include root.
function(korvanth_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE korvanth_warnings)
endfunction()

# A GoogleTest executable; every test case runs in its own process through CTest and carries
# the label of its folder.
function(korvanth_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                                             ${PROJECT_SOURCE_DIR}/tools)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
                                        korvanth_warnings)
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
