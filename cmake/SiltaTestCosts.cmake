# Test costs: ctest -j starts the costliest tests first, so the longest do not start last
# and hold the run's end. A build with a test run behind it (Testing/Temporary/CTestCostData.txt)
# uses its measured times instead; a fresh clone has none and uses these.
# Seconds of a release run on two cores; tests not listed cost by kind.
set(silta_test_costs
  client/localsettings/forms/untouched_random_test 200  # each of its six shards, all at once
  server/core/process_failed_write_return_e2e_test 45  # its two cases, a shard each
  server/core/process_failed_write_e2e_test 32
  server/core/process_ring_setup_e2e_test 75
  server/core/process_ring_setup_random_e2e_test 36  # its shards: five seeds and four
  client/localsettings/forms/write_life_test 36
  client/window/pages/slow_link_names_e2e_test 39
  server/core/process_e2e_test 34
  client/window/shots 25
  client/core/session/devices_random_e2e_test 60  # four seeds
  server/devicelink/ports/port_ethernet_test 15
  client/window/frame/application_test 34
  # Short in a release run, among the longest under the sanitizers, whose runs have no measured times
  client/localsettings/logic/check_box_bytes_test 30
  client/localsettings/logic/read_back_state_test 30
  client/localsettings/forms/paste_device_e2e_test 30  # each of its three shards: ten servers
  client/offline/ui/network_config_untouched_test 30
  server/core/process_server_test 20
  server/devicelink/writer/merge_held_cards_test 13
  server/core/process_away_test 11
  client/window/frame/client_e2e_test 11
  client/window/frame/run_script_e2e_test 10
  client/localsettings/forms/ls_framework_e2e_test 9
  client/window/frame/client_signal_e2e_test 8
  scripts/install_deps_test 8
  server/core/process_send_e2e_test 7
  client/core/session/clients_random_e2e_test 7
  server/core/process_command_line_test 6
)

# Hang guards fit one suite on the cores. Several suites at once (a stress of the tests' waits)
# give each test a share of the CPU that many times smaller, so its guard grows by as much.
set(SILTA_TEST_GUARD_SCALE 1 CACHE STRING "How many test suites share the cores at once; every hang guard grows by it")

# Test files whose cases run as several ctest entries at once: the file and the number.
set(silta_test_shard_counts
  client/localsettings/forms/untouched_random_test 6  # a seed and mode a case: one long in each
  client/localsettings/forms/paste_device_e2e_test 3  # a server a case
  server/core/process_failed_write_return_e2e_test 2
  server/core/process_failed_write_e2e_test 2
  server/core/process_ring_setup_random_e2e_test 2
)

# silta_test_shards(OUT FILE): how many entries FILE's cases run in (1: one).
function(silta_test_shards out test)
  list(FIND silta_test_shard_counts ${test} at)
  set(${out} 1 PARENT_SCOPE)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET silta_test_shard_counts ${at} count)
    set(${out} ${count} PARENT_SCOPE)
  endif()
endfunction()

# silta_test_cost(TEST): TEST's COST from the table, else by kind: the end-to-end and process
# tests start the real server, the others are short.
function(silta_test_cost test)
  string(REGEX REPLACE "/[0-9]+of[0-9]+$" "" file ${test})
  list(FIND silta_test_costs ${file} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET silta_test_costs ${at} cost)
  elseif(file MATCHES "_e2e_test$|/process_[^/]*_test$")
    set(cost 5)
  else()
    set(cost 1)
  endif()
  set_tests_properties(${test} PROPERTIES COST ${cost})
  # A long test's hang guard grows with it: under load it gets a small share of a core.
  math(EXPR guard "${cost} * 8")
  if(SILTA_SANITIZE)
    # Three times as long under a sanitizer, but never so long that a hang outlasts CI.
    math(EXPR guard "${guard} * 3")
    if(guard GREATER 1800)
      set(guard 1800)
    endif()
  endif()
  math(EXPR guard "${guard} * ${SILTA_TEST_GUARD_SCALE}")
  get_test_property(${test} TIMEOUT current)
  if(guard GREATER current)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${guard})
  endif()
endfunction()
