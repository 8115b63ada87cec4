# Runs the include-order check on KF_SRC and compares what it did with what the test expects:
#   -DKF_CHECK=<CheckLayers.cmake> -DKF_SRC=<folder> -DKF_EXPECT_FAIL=ON|OFF [-DKF_EXPECT="msg;msg"]
# A failing run must name every expected fault and no file whose name says it is allowed.
execute_process(COMMAND ${CMAKE_COMMAND} -DKF_SRC=${KF_SRC} -P ${KF_CHECK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(text "${out}${err}")
if(KF_EXPECT_FAIL)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed; it should have failed:\n${text}")
  endif()
  foreach(expected ${KF_EXPECT})
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "no message \"${expected}\" in:\n${text}")
    endif()
  endforeach()
  string(REGEX MATCH "Allowed[A-Za-z]*\\.h: " wrongly "${text}")
  if(wrongly)
    message(FATAL_ERROR "an allowed include was reported (${wrongly}):\n${text}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check failed:\n${text}")
endif()
message(STATUS "include-order check behaved as expected")
