# cmake -DBUILD=DIR -DAPP_ID=ID "-DSIZES=16;32;…" -DTOUR=FILE -P InstallTest.cmake
# Installs the build into a temporary prefix and checks what a packager and
# a user get there.
string(RANDOM LENGTH 8 suffix)
set(prefix /tmp/hearth-install-${suffix})
file(REMOVE_RECURSE ${prefix})

function(fail text)
  file(REMOVE_RECURSE ${prefix})
  message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("the installation failed: ${errors}")
endif()

set(expected bin/hearth bin/hearth-tool lib/hearth/hearth lib/hearth/link1.i lib/hearth/link2.i
             lib/hearth/i/data2.i lib/hearth/tiforma.dfm lib/hearth/tistarter.dfm
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size ${SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    fail("${file} is not installed")
  endif()
endforeach()
if(EXISTS ${prefix}/lib/hearth/.titlebuild)
  fail("the title build's own records are installed")
endif()

execute_process(COMMAND desktop-file-validate ${prefix}/share/applications/${APP_ID}.desktop
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  fail("desktop-file-validate: ${said}")
endif()
execute_process(COMMAND appstreamcli validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  fail("appstreamcli validate: ${said}")
endif()

# The launcher from another folder: the installed program finds its data
# folder beside itself and reaches the main window's first page.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        ${prefix}/bin/hearth --tour ${TOUR} --shots ${prefix}/shots
  WORKING_DIRECTORY /tmp RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${prefix}/shots/start_page.png)
  fail("the installed program did not reach its main window: ${errors}")
endif()

file(REMOVE_RECURSE ${prefix})
