# Writes the default image and compares its SHA-256 with the golden value that an
# encoder written separately from the format's description gives for the same
# 15,300 bytes. Any changed byte of the image fails here.
#   cmake -DWRITER=<write_default_image> -DOUT=<file> -P check_image_sha256.cmake
set(golden a1e14a1a3427465a5fce0ca0a4e6ccda347b26080d9486e17f0536670d05ec4a)
execute_process(COMMAND ${WRITER} ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "write_default_image failed: ${result}")
endif()
file(SIZE ${OUT} size)
file(SHA256 ${OUT} actual)
file(REMOVE ${OUT})
if(NOT size EQUAL 15300 OR NOT actual STREQUAL golden)
  message(FATAL_ERROR "the default image changed: ${size} bytes, SHA-256 ${actual}; expected 15300 bytes, SHA-256 ${golden}")
endif()
message(STATUS "default image: 15300 bytes, SHA-256 ${actual}")
