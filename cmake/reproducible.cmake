# Settings that make the Windows executables the same bytes on every build of
# the same sources with the same toolchain, whatever the folder, time, locale
# or user. tests/windows/second_build.py checks it.
#
# - The linker writes the PE header's TimeDateStamp as 0 instead of the link
#   time; the header's CheckSum, computed over the file, then follows suit.
# - Paths of the source and build folders are mapped to relative ones, so that
#   nothing the compiler records (__FILE__, debug information) names the folder
#   the sources happen to lie in.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
  $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
