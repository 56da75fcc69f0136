# Installs MyCAD into a fresh prefix, builds examples/embed against the installed package
# and runs it offscreen for a moment.
# cmake -DBUILD_DIR=<MyCAD build> -DSOURCE_DIR=<MyCAD source> -DWORK_DIR=<scratch> [-DGENERATOR=Ninja] -P package_test.cmake
foreach(Var BUILD_DIR SOURCE_DIR WORK_DIR)
  if(NOT ${Var})
    message(FATAL_ERROR "package_test: ${Var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE Result)
  if(NOT Result EQUAL 0)
    message(FATAL_ERROR "package_test: failed (${Result}): ${ARGV}")
  endif()
endfunction()

set(Prefix ${WORK_DIR}/prefix)
set(ExampleBuild ${WORK_DIR}/embed)
file(REMOVE_RECURSE ${Prefix})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${Prefix})
foreach(Installed include/cad/MyCAD.h include/cad/qt/MyCADWidget.h include/cad/platform/Types.h)
  if(NOT EXISTS ${Prefix}/${Installed})
    message(FATAL_ERROR "package_test: ${Installed} was not installed")
  endif()
endforeach()

if(GENERATOR)
  set(GeneratorArgs -G ${GENERATOR})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/embed -B ${ExampleBuild} ${GeneratorArgs}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${Prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${ExampleBuild})
set(ENV{QT_QPA_PLATFORM} offscreen)
run(${ExampleBuild}/embed 300)
