# The plain walk this benchmark measures against is built as a plain C
# program would be, at -O2; the command itself comes from its library.
set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS -O2)
