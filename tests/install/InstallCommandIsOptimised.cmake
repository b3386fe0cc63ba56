# Configures a tree the way the README's install command does (its words,
# read from the README, into a scratch build folder) and checks that every
# compile command of that tree optimises. Then configures this project added
# into another one, where the build type stays the including project's (none).
# Run with -DSOURCE_DIR=<project> -DSCRATCH_DIR=<empty folder to use>.
unset(ENV{CMAKE_BUILD_TYPE})
file(REMOVE_RECURSE ${SCRATCH_DIR})

file(READ ${SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "\n    (cmake -S \\. -B build [^&\n]*)&&")
  message(FATAL_ERROR "no install command (cmake -S . -B build ... &&) in README.md")
endif()
string(STRIP "${CMAKE_MATCH_1}" command)
separate_arguments(words UNIX_COMMAND "${command}")
list(POP_FRONT words)  # cmake
string(REPLACE ";-S;.;" ";-S;${SOURCE_DIR};" words ";${words};")
string(REPLACE ";-B;build;" ";-B;${SCRATCH_DIR}/top;" words "${words}")
execute_process(COMMAND ${CMAKE_COMMAND} ${words} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring as the README says failed: ${command}")
endif()
file(READ ${SCRATCH_DIR}/top/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
if(count EQUAL 0)
  message(FATAL_ERROR "no compile commands")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON line GET "${commands}" ${i} command)
  if(NOT line MATCHES " -O[1-3s]( |$)")
    message(FATAL_ERROR "compiled without optimisation: ${line}")
  endif()
endforeach()

# Added into another project: no build type of its own.
file(WRITE ${SCRATCH_DIR}/outer/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\nproject(outer LANGUAGES CXX)\n"
     "add_subdirectory(\"${SOURCE_DIR}\" tramel)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SCRATCH_DIR}/outer -B ${SCRATCH_DIR}/outer/build -G Ninja
                        -DBUILD_TESTING=OFF RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring as a subproject failed")
endif()
file(STRINGS ${SCRATCH_DIR}/outer/build/CMakeCache.txt type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT type STREQUAL "" AND NOT type MATCHES "=$")
  message(FATAL_ERROR "a subproject set the build type: ${type}")
endif()
file(REMOVE_RECURSE ${SCRATCH_DIR})
message(STATUS "the install command's tree optimises; a subproject leaves the build type alone")
