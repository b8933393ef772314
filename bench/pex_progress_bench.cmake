# The progress windows need the Qt editor library.
if(TARGET pex_ui)
  target_link_libraries(${name} PRIVATE pex_ui)
else()
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
