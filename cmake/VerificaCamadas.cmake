cmake_minimum_required(VERSION 3.25)

# Checks the include graph of the source folders against the layer order:
#
#   cmake -DPASTA=<src folder> "-DCAMADAS=app|db|...|*/ui|cli|main" -P VerificaCamadas.cmake
#
# CAMADAS lists the layers from the lowest up, separated by "|"; one layer may hold several
# folders separated by blanks, and "*" stands for any one folder name ("*/ui": every
# subsystem's screens). A file belongs to the deepest folder a layer names (src/db/ui/x.cpp to
# "*/ui", src/db/x.cpp to "db"). It fails, naming every fault, when a file includes a header of
# a higher layer, when two folders include each other, or when a folder is in no layer.

if(NOT PASTA OR NOT CAMADAS)
  message(FATAL_ERROR "usage: cmake -DPASTA=<src> -DCAMADAS=<layer|layer|...> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# One regular expression per folder pattern, with its layer's rank.
set(padroes)
set(niveis)
string(REPLACE "|" ";" camadas "${CAMADAS}")
set(nivel 0)
foreach(camada IN LISTS camadas)
  string(REPLACE " " ";" pastas "${camada}")
  foreach(pasta IN LISTS pastas)
    if(pasta STREQUAL "")
      continue()
    endif()
    string(REPLACE "*" "[^/]+" rx "${pasta}")
    list(APPEND padroes "^${rx}$")
    list(APPEND niveis ${nivel})
  endforeach()
  math(EXPR nivel "${nivel} + 1")
endforeach()

# The layer rank and folder of a directory relative to PASTA: the directory itself or the
# nearest parent a layer names; rank -1 when none does.
function(camada_de dir var_nivel var_pasta)
  set(d "${dir}")
  while(NOT d STREQUAL "")
    set(i 0)
    foreach(rx IN LISTS padroes)
      if(d MATCHES "${rx}")
        list(GET niveis ${i} n)
        set(${var_nivel} ${n} PARENT_SCOPE)
        set(${var_pasta} "${d}" PARENT_SCOPE)
        return()
      endif()
      math(EXPR i "${i} + 1")
    endforeach()
    get_filename_component(d "${d}" DIRECTORY)
  endwhile()
  set(${var_nivel} -1 PARENT_SCOPE)
  set(${var_pasta} "${dir}" PARENT_SCOPE)
endfunction()

set(erros)
set(arestas) # "from>to" for every pair of folders with an include between them
file(GLOB_RECURSE ficheiros RELATIVE "${PASTA}" "${PASTA}/*.cpp" "${PASTA}/*.h")
list(SORT ficheiros)
foreach(f IN LISTS ficheiros)
  get_filename_component(dir "${f}" DIRECTORY)
  camada_de("${dir}" nivel pasta)
  if(nivel LESS 0)
    list(APPEND erros "${f}: the folder ${dir} is in no layer (add it to the layer list)")
    continue()
  endif()
  file(STRINGS "${PASTA}/${f}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" cabecalho "${linha}")
    string(REGEX REPLACE "/.*$" "" topo "${cabecalho}")
    # Only headers of the source tree: Qt's, the generated forms' and others are no layer's.
    if(NOT IS_DIRECTORY "${PASTA}/${topo}")
      continue()
    endif()
    get_filename_component(destino "${cabecalho}" DIRECTORY)
    camada_de("${destino}" nivel_destino pasta_destino)
    if(nivel_destino LESS 0)
      list(APPEND erros "${f} includes ${cabecalho}: the folder ${destino} is in no layer")
    elseif(nivel_destino GREATER nivel)
      list(APPEND erros "${f} includes ${cabecalho}: ${pasta} is below ${pasta_destino}")
    endif()
    if(NOT pasta STREQUAL pasta_destino)
      list(APPEND arestas "${pasta}>${pasta_destino}")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES arestas)
foreach(aresta IN LISTS arestas)
  string(REPLACE ">" ";" par "${aresta}")
  list(GET par 0 de)
  list(GET par 1 para)
  if("${para}>${de}" IN_LIST arestas AND de STRLESS para)
    list(APPEND erros "${de} and ${para} include each other")
  endif()
endforeach()

if(erros)
  list(JOIN erros "\n  " texto)
  message(FATAL_ERROR "Layer order broken (lowest first: ${CAMADAS}):\n  ${texto}")
endif()
list(LENGTH ficheiros n)
message(STATUS "Layers respected by the includes of ${n} files")
