# vorta_add_test(NAME SOURCES src... [LIBS lib...] [DB])
# A Qt Test executable run by CTest off screen. DB marks tests that use the
# private PostgreSQL: they share one CTest fixture that starts it.
function(vorta_add_test name)
  cmake_parse_arguments(T "DB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test vorta_testsupport ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};LC_ALL=C.UTF-8"
    TIMEOUT 600)
  if(T_DB)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED vorta_pg)
  endif()
endfunction()
