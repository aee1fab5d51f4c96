# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout: the program (ui/CMakeLists.txt), its help file, its manual pages, and what a
# desktop needs to list it, show its icon and offer it for .ico files.

set(tessora_resources ${PROJECT_SOURCE_DIR}/resources)

# OPTIONAL so that a tree without the help file still installs; the install check reports it.
install(FILES ${tessora_resources}/help/Tessora.HLP
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessora OPTIONAL)

file(GLOB tessora_desktop_entries CONFIGURE_DEPENDS ${tessora_resources}/*.desktop)
install(FILES ${tessora_desktop_entries} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

file(GLOB tessora_metainfo CONFIGURE_DEPENDS ${tessora_resources}/*.metainfo.xml)
install(FILES ${tessora_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages name the help file the program reads, and its version. The path is the tag of
# its paragraph, set unadjusted and free to break after each slash: a deep install prefix would
# otherwise make a line the formatter can neither fill nor break ("cannot adjust line").
string(REPLACE "/" "/\\:" tessora_breakable_help_file "${TESSORA_HELP_FILE}")
set(TESSORA_HELP_FILE_TAG ".na\n.I \\%${tessora_breakable_help_file}\n.ad")
function(tessora_install_manual_page source folder)
  set(page ${PROJECT_BINARY_DIR}/man/${folder}/tessora.1)
  configure_file(${tessora_resources}/man/${source} ${page} @ONLY)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder})
endfunction()
tessora_install_manual_page(tessora.1.in man1)
tessora_install_manual_page(tessora.ru.1.in ru/man1)

# resources/icons/hicolor/<size>/name.png goes to the theme's <size>/apps folder.
file(GLOB tessora_theme_icons CONFIGURE_DEPENDS ${tessora_resources}/icons/hicolor/*/*.png)
foreach(icon ${tessora_theme_icons})
  get_filename_component(size_folder ${icon} DIRECTORY)
  get_filename_component(size ${size_folder} NAME)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Refresh the desktop's caches, so that the MimeType line and the icons take effect at once, but
# only for a live install: a DESTDIR stages files for a package, whose own scripts do this on the
# target machine. The icon cache is built only where the theme's index.theme lives (a system
# prefix such as /usr); a cache in a bare prefix would be one more file to go stale, and the
# icons are found without it.
install(CODE "set(tessora_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  set(data "${CMAKE_INSTALL_PREFIX}/${tessora_datadir}")
  if("$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND test -w "${data}/applications" RESULT_VARIABLE not_writable)
    find_program(tessora_update_desktop_database update-desktop-database)
    if(tessora_update_desktop_database AND NOT not_writable)
      message(STATUS "Refreshing: ${data}/applications/mimeinfo.cache")
      execute_process(COMMAND ${tessora_update_desktop_database} -q "${data}/applications")
    endif()
    find_program(tessora_update_icon_cache gtk-update-icon-cache)
    if(tessora_update_icon_cache AND EXISTS "${data}/icons/hicolor/index.theme")
      message(STATUS "Refreshing: ${data}/icons/hicolor/icon-theme.cache")
      execute_process(COMMAND ${tessora_update_icon_cache} -q "${data}/icons/hicolor")
    endif()
  endif()
]])
