# bw_module(NAME DIR [DEPS ...]): one library per source folder, sources globbed from that
# folder only (sub-folders are modules of their own), public headers reached from src/.
function(bw_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${BW_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE bw_warnings ${M_PRIVATE_DEPS})
endfunction()

# bw_test(NAME DIR [DEPS ...]): one GoogleTest binary for a test folder.
function(bw_test name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()  # a module whose tests are not written yet
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main bw_warnings)
  target_compile_definitions(${name} PRIVATE BW_CONTENT_DIR="${BW_CONTENT_DIR}"
                                             BW_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
