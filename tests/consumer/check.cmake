# Configures, builds and runs the consumer on a fresh device folder:
#   cmake -DSOURCE_DIR=<project> -DBINARY_DIR=<consumer build> -DSANITIZE=<ON|OFF> -P check.cmake
foreach(required SOURCE_DIR BINARY_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED SANITIZE)
  set(SANITIZE OFF)
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "consumer check: ${what} failed (${result})")
  endif()
endfunction()

# Unoptimised: the check is about linking and behaviour, and it compiles the
# platform a second time, so it should compile fast.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run("configuring" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${BINARY_DIR}
    -DQEV_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_BUILD_TYPE=Debug -DQEV_SANITIZE=${SANITIZE})
run("building" ${CMAKE_COMMAND} --build ${BINARY_DIR} --target qev_consumer -j ${cores})

set(device ${BINARY_DIR}/device)
set(runtime ${BINARY_DIR}/runtime)
file(REMOVE_RECURSE ${device} ${runtime})
file(MAKE_DIRECTORY ${device})
run("running" ${CMAKE_COMMAND} -E env QEV_DEVICE_DIR=${device} XDG_RUNTIME_DIR=${runtime} LC_ALL=C
    ${BINARY_DIR}/qev_consumer)
