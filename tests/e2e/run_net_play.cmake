# Two korvanth-script processes play one network game over the loopback sockets: each gets a
# fresh synthetic data folder (the joiner's without data\levels\Duel.net, which the host's
# lobby sends), both run at once with the same random ports, and each script's expectation
# comments are checked against its own output:
#
#   # expect-no-boxes         boxes.log stays empty
#   # expect-state: REGEX     some line of state.log matches REGEX (CMake regex)
#   # expect-units-moved      of the first and the last `units` line, both sides' units differ
#
# Called as: cmake -DMKDATA=... -DRUNNER=... -DHOST=... -DJOINER=... -DWORK=... -P
# run_net_play.cmake
foreach(var MKDATA RUNNER HOST JOINER WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_net_play.cmake: ${var} is not set")
  endif()
endforeach()

foreach(role host joiner)
  file(REMOVE_RECURSE "${WORK}/data-${role}" "${WORK}/out-${role}")
  execute_process(COMMAND "${MKDATA}" "${WORK}/data-${role}" RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvanth-mkdata failed (${rc})")
  endif()
endforeach()
file(REMOVE "${WORK}/data-joiner/data/levels/Duel.net")

# Ports of this run only, so that runs beside each other do not meet.
string(RANDOM LENGTH 4 ALPHABET 0123456789 salt)
math(EXPR discovery "20000 + (${salt} % 5000) * 2")
math(EXPR game "${discovery} + 1")
set(env KORVANTH_NET_DISCOVERY_PORT=${discovery} KORVANTH_NET_GAME_PORT=${game}
        KORVANTH_NET_TARGETS=127.0.0.1 KORVANTH_NET_TIMEOUT_MS=5000)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env} "${RUNNER}" "${WORK}/data-host" "${HOST}"
          "${WORK}/out-host"
  COMMAND ${CMAKE_COMMAND} -E env ${env} "${RUNNER}" "${WORK}/data-joiner" "${JOINER}"
          "${WORK}/out-joiner"
  RESULTS_VARIABLE codes ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 240)
message(STATUS "korvanth-script exits ${codes} ${err}")
if(NOT codes STREQUAL "0;0")
  message(FATAL_ERROR "exit statuses ${codes}, expected 0;0: ${err}")
endif()

file(READ "${WORK}/data-host/data/levels/Duel.net" sent HEX)
file(READ "${WORK}/data-joiner/data/levels/Duel.net" received HEX)
if(NOT sent STREQUAL received)
  message(FATAL_ERROR "the joiner's Duel.net differs from the host's")
endif()

# The units of one side in a `units` line.
function(side_units line side out)
  string(REGEX MATCHALL "${side}:[0-9]+@[0-9]+,[0-9]+" found "${line}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(role host joiner)
  if(role STREQUAL "host")
    set(script "${HOST}")
  else()
    set(script "${JOINER}")
  endif()
  set(out "${WORK}/out-${role}")
  file(STRINGS "${script}" lines)
  set(boxes "")
  if(EXISTS "${out}/boxes.log")
    file(READ "${out}/boxes.log" boxes)
  endif()
  set(states "")
  if(EXISTS "${out}/state.log")
    file(STRINGS "${out}/state.log" states)
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "^# expect-no-boxes" AND NOT boxes STREQUAL "")
      message(FATAL_ERROR "${role}: boxes were shown:\n${boxes}")
    elseif(line MATCHES "^# expect-state: *(.+)$")
      set(regex "${CMAKE_MATCH_1}")
      set(found OFF)
      foreach(state IN LISTS states)
        if(state MATCHES "${regex}")
          set(found ON)
        endif()
      endforeach()
      if(NOT found)
        message(FATAL_ERROR "${role}: no state line matches '${regex}'; state.log:\n${states}")
      endif()
    elseif(line MATCHES "^# expect-units-moved")
      set(units "")
      foreach(state IN LISTS states)
        if(state MATCHES " units=[0-9]:")
          list(APPEND units "${state}")
        endif()
      endforeach()
      list(LENGTH units count)
      if(count LESS 2)
        message(FATAL_ERROR "${role}: fewer than two units lines:\n${states}")
      endif()
      list(GET units 0 first)
      list(GET units -1 last)
      foreach(side 0 1)
        side_units("${first}" ${side} before)
        side_units("${last}" ${side} after)
        if(before STREQUAL "" OR before STREQUAL after)
          message(FATAL_ERROR "${role}: side ${side}'s units did not move:\n${first}\n${last}")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
