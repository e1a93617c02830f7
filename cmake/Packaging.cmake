# Installation layout and the Debian package (cpack -G DEB).
#
#   /usr/bin/fondalia, /usr/bin/fondalia-cli
#   /usr/libexec/fondalia/fondalia-cli-completo  (the commands that read documents or write reports)
#   /usr/share/fondalia/examples   (the demo restaurant, for fondalia-cli)
#   /usr/share/applications/fondalia.desktop and its icon
# The window's artwork, its demo month and the report's fonts are built into the programs.
set(FONDALIA_DATA_DIR share/fondalia)

if(TARGET fondalia)
  install(TARGETS fondalia RUNTIME DESTINATION bin)
endif()
if(TARGET fondalia-cli)
  install(TARGETS fondalia-cli RUNTIME DESTINATION bin)
  install(TARGETS fondalia-cli-completo RUNTIME DESTINATION libexec/fondalia)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo_session.json
              ${PROJECT_SOURCE_DIR}/examples/carta_demo.pdf
        DESTINATION ${FONDALIA_DATA_DIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/fondalia.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
        DESTINATION share/icons/hicolor/128x128/apps RENAME fondalia.png)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/fondalia RENAME copyright)
# The DejaVu faces built into the report go with their licence.
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION share/doc/fondalia
          RENAME copyright.dejavu)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fondalia)
set(CPACK_PACKAGE_VENDOR "Fondalia")
set(CPACK_PACKAGE_CONTACT "Fondalia <soporte@fondalia.es>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Inteligencia Financiera para tu Restaurante")
set(CPACK_PACKAGE_DESCRIPTION
    "Diagnóstico financiero mensual de un restaurante: estructura de costes, punto muerto,\n ingeniería de menú, stock y previsiones. Incluye la aplicación de escritorio y fondalia-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3.0-or-later")
# Shared libraries are found by dpkg-shlibdeps; the rest is what the programs load at run time
# (the Qt platform plugins and the fonts the window and the reports draw with).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Spanish character-recognition data reads scanned pages and photos of documents.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-dejavu-core, fonts-noto-color-emoji, tesseract-ocr-spa")
include(CPack)
