# Every test runs with a time limit, so a hang (a modal dialog nobody closes, a lock) fails
# the run instead of stalling it. Generous: sanitizer builds on two busy cores are slow, and
# listing the tests at build time starts a sanitized Qt application too.
set(QUARVELIX_TEST_TIMEOUT 600 CACHE STRING "Seconds one test may run")
set(QUARVELIX_DISCOVERY_TIMEOUT 300 CACHE STRING "Seconds a test executable may take to list its tests")

# quarvelix_test(NAME LIBS...): one GoogleTest executable from the *.cpp files of the
# calling folder.
function(quarvelix_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${QUARVELIX_DISCOVERY_TIMEOUT}
    PROPERTIES TIMEOUT ${QUARVELIX_TEST_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUARVELIX_NO_OPEN=1")
endfunction()
