# Renders DOC to OUT with the mycad tool (TOOL) and checks that OUT starts like a file of
# its format: the PNG signature, an SVG root element, a PDF header.
execute_process(COMMAND ${TOOL} render ${DOC} ${OUT} ${ARGS} RESULT_VARIABLE Code ERROR_VARIABLE Err)
if(NOT Code EQUAL 0)
  message(FATAL_ERROR "mycad render failed (${Code}): ${Err}")
endif()
file(READ ${OUT} Head LIMIT 400 HEX)
string(REGEX MATCH "\\.[a-z]+$" Ext ${OUT})
if(Ext STREQUAL ".png")
  set(Expected "^89504e470d0a1a0a")
elseif(Ext STREQUAL ".pdf")
  set(Expected "^255044462d")                 # %PDF-
else()
  set(Expected "3c737667")                    # <svg
endif()
if(NOT Head MATCHES "${Expected}")
  message(FATAL_ERROR "${OUT} does not look like a ${Ext} file")
endif()
