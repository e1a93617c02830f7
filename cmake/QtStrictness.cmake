# Stricter Qt for a target's own sources (PRIVATE: headers of the layers below need not follow).
#
#   fondalia_qt_strict(TARGET)
#     No QString to 8-bit string behind the code's back, no narrowing argument in a
#     signal/slot connection, no QUrl made from a bare QString.
#   fondalia_qt_strict(TARGET TEXT)
#     Also no QString or QChar from a char string or char, and no QByteArray to char*: every
#     text that becomes a QString says its encoding (QStringLiteral, fromUtf8, QLatin1StringView).
function(fondalia_qt_strict target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEXT" "" "")
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_TO_ASCII
                             QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING)
  if(arg_TEXT)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY)
  endif()
endfunction()
