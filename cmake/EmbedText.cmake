# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAMESPACE=ns -DSYMBOL=name -P EmbedText.cmake
# Writes a C++ source defining `extern const std::string_view ns::name` with the file's text.
file(READ "${INPUT}" text)
if(text MATCHES "\\)qiro_embed\"")
  message(FATAL_ERROR "${INPUT} contains the raw-string delimiter )qiro_embed\"")
endif()
set(content "// Generated from ${INPUT}. Do not edit.\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\nextern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL} = R\"qiro_embed(${text})qiro_embed\";\n\n}  // namespace ${NAMESPACE}\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
