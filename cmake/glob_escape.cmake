# glob_escape(<variable> <path>) sets the variable to the path written as a file(GLOB)
# pattern that matches only the path itself, to put ahead of the pattern's wildcards.
# file(GLOB) takes [, * and ? in the folders of its pattern for wildcards too, and puts the
# current folder ahead of a relative pattern: in a clone under "games [old]" it would
# match nothing.
function(glob_escape variable path)
  string(REGEX REPLACE "([[*?])" "[\\1]" escaped "${path}")
  set(${variable} "${escaped}" PARENT_SCOPE)
endfunction()
