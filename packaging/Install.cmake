# Deployment layout (cmake --install, and the Debian package built from it):
#   lib/vorta-adiantamentos/   the programs and the plug-in side by side (the
#                              host loads libvortaadiant.so from its own folder,
#                              so no rpath is needed)
#   bin/                       links to the three programs
#   share/man/man1/            the runner's page, made from its --help text
#   share/bash-completion/     the runner's completion
#   share/doc/vorta-adiantamentos/  integrators' README, example settings,
#                              the scheduled-run example, translations
include(GNUInstallDirs)
set(VORTA_PKG vorta-adiantamentos)
set(VORTA_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${VORTA_PKG})
set(VORTA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${VORTA_PKG})
# Debian keeps private programs under /usr/lib/<package>, not a triplet folder.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(VORTA_LIBDIR lib/${VORTA_PKG})
endif()

set(vorta_programas "")
foreach(t vorta_host vorta_report_cli vorta_soap_tool)
  if(TARGET ${t})
    list(APPEND vorta_programas ${t})
  endif()
endforeach()
if(vorta_programas)
  install(TARGETS ${vorta_programas} RUNTIME DESTINATION ${VORTA_LIBDIR})
endif()
if(TARGET vortaadiant)
  install(TARGETS vortaadiant LIBRARY DESTINATION ${VORTA_LIBDIR} NAMELINK_SKIP)
endif()

# Relative links in bin/ so a DESTDIR tree or an unpacked package works as is.
file(RELATIVE_PATH vorta_bin_para_lib /${CMAKE_INSTALL_BINDIR} /${VORTA_LIBDIR})
foreach(nome vorta_host vorta_report_cli vorta_soap)
  install(CODE "
    set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${destino}\")
    file(CREATE_LINK \"${vorta_bin_para_lib}/${nome}\" \"\${destino}/${nome}\" SYMBOLIC)
  ")
endforeach()

# The runner's manual page and completion.
if(TARGET vorta_report_cli)
  set(vorta_man ${CMAKE_CURRENT_BINARY_DIR}/vorta_report_cli.1)
  add_custom_command(
    OUTPUT ${vorta_man}.gz
    COMMAND $<TARGET_FILE:vorta_report_cli> --help > ${vorta_man}.ajuda
    COMMAND ${CMAKE_COMMAND} -E env python3 ${CMAKE_CURRENT_SOURCE_DIR}/packaging/ajuda-para-man.py
            --versao ${PROJECT_VERSION} ${vorta_man}.ajuda ${vorta_man}
    COMMAND gzip -9nf ${vorta_man}
    DEPENDS vorta_report_cli ${CMAKE_CURRENT_SOURCE_DIR}/packaging/ajuda-para-man.py
    COMMENT "Manual page of vorta_report_cli from its --help"
    VERBATIM)
  add_custom_target(vorta_report_cli_man ALL DEPENDS ${vorta_man}.gz)
  install(FILES ${vorta_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES packaging/bash-completion/vorta_report_cli
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

# The translations are compiled into the plug-in; the .qm files are installed
# too, for integrators who ship their own.
foreach(qm vorta_es.qm vorta_en.qm)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/forms/${qm} DESTINATION ${CMAKE_INSTALL_DATADIR}/${VORTA_PKG}/translations OPTIONAL)
endforeach()

install(FILES packaging/README.integradores.md DESTINATION ${VORTA_DOCDIR} RENAME README.md)
install(FILES packaging/examples/vorta-adiantamentos.ini
              packaging/examples/vorta-adiantamentos-mensal.service
              packaging/examples/vorta-adiantamentos-mensal.timer
        DESTINATION ${VORTA_DOCDIR}/examples)
install(PROGRAMS packaging/examples/vorta-adiantamentos-mensal.sh DESTINATION ${VORTA_DOCDIR}/examples)

include(${CMAKE_CURRENT_SOURCE_DIR}/packaging/Deb.cmake)
