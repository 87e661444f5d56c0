# Fails when a test that is not listed here describes elements through the
# helper being retired (behaviour strings: Motions): new tests read what a
# player sees through the sampler instead. The list shrinks as its tests are
# moved over; when it is empty the helper goes.
# Run as: cmake -DTESTS_DIR=<tests folder> -P old_helper_users.cmake
cmake_minimum_required(VERSION 3.16)
set(motions_users gui/test_recap_gui.cpp gui/test_trophies_gui.cpp gui/test_tutorial_gui.cpp)

file(GLOB_RECURSE sources RELATIVE ${TESTS_DIR} ${TESTS_DIR}/*/test_*.cpp)
set(strays "")
foreach(source ${sources})
  file(READ ${TESTS_DIR}/${source} text)
  if(text MATCHES "(^|[^A-Za-z_])Motions\\(" AND NOT source IN_LIST motions_users)
    list(APPEND strays "${source} (Motions)")
  endif()
endforeach()
if(strays)
  string(REPLACE ";" "\n  " strays "${strays}")
  message(FATAL_ERROR "Describe what a player sees with support/sampler.h, not with the retiring helper:\n  ${strays}")
endif()
