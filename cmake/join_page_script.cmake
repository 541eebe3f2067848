# cmake -DINPUTS=a.js;b.js -DOUTPUT=page-script.js -DPLATFORM_DOMAIN=... -P join_page_script.cmake
# Joins the page script's files in the order given and fills in the build settings they use
# (@VEMRA_PLATFORM_DOMAIN@).
set(joined "")
foreach(input ${INPUTS})
  file(READ ${input} text)
  string(APPEND joined "${text}")
endforeach()
string(REPLACE "@VEMRA_PLATFORM_DOMAIN@" "${PLATFORM_DOMAIN}" joined "${joined}")
file(WRITE ${OUTPUT} "${joined}")
