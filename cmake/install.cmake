# Installing: libvoral and its headers, the programs and their manual pages, a CMake
# package (find_package(voral) gives voral::voral) and a pkg-config file; CPack makes a
# Debian package of the same content (cpack -G DEB in the build folder).
include(CMakePackageConfigHelpers)
set(summary "protein structure library and the domain screens kesto and mirel")

# What libvoral needs from outside, gathered from its folders' own links, so that a
# dependency a folder adds reaches users of the installed static library by itself.
# Known ones map to their CMake package, pkg-config module and Debian package (zlib,
# linked by its plain name z); another plain name (m) is a system library.
get_property(folders GLOBAL PROPERTY voral_folders)
set(deps_seen "")
set(find_dependencies "")
set(pc_requires "")
set(pc_libs "")
set(deb_depends "")
foreach(folder ${folders})
  get_target_property(links ${folder} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS links)
    if(NOT dep OR dep IN_LIST folders OR dep IN_LIST deps_seen)
      continue()
    endif()
    list(APPEND deps_seen ${dep})
    target_link_libraries(voral PRIVATE ${dep})
    if(dep STREQUAL "ZLIB::ZLIB" OR dep STREQUAL "z")
      string(APPEND find_dependencies "find_dependency(ZLIB)\n")
      list(APPEND pc_requires zlib)
      list(APPEND deb_depends zlib1g-dev)
    elseif(dep STREQUAL "Threads::Threads")
      string(APPEND find_dependencies "find_dependency(Threads)\n")
      list(APPEND pc_libs -pthread)
    elseif(dep MATCHES "::")
      message(FATAL_ERROR "libvoral links ${dep}: say in cmake/install.cmake how users find it")
    else()
      list(APPEND pc_libs -l${dep})
    endif()
  endforeach()
endforeach()
# A shared library carries its own dependencies; only static users must find them. So
# a static libvoral's .pc file names them in Requires and Libs, which plain
# `pkg-config --libs voral` gives, and a shared one in the .private fields, which only
# `--static` adds.
set(pc_private "")
if(BUILD_SHARED_LIBS)
  set(find_dependencies "")
  set(pc_private ".private")
endif()
list(JOIN pc_requires ", " pc_requires)
list(JOIN pc_libs " " pc_libs)
set(pc_libs_lines "Libs: -L\${libdir} -lvoral")
if(pc_libs AND BUILD_SHARED_LIBS)
  string(APPEND pc_libs_lines "\nLibs.private: ${pc_libs}")
elseif(pc_libs)
  string(APPEND pc_libs_lines " ${pc_libs}")
endif()
# The Python module's own (python/CMakeLists.txt), when it is built.
list(APPEND deb_depends ${VORAL_PYTHON_DEB_DEPENDS})
list(JOIN deb_depends ", " deb_depends)

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/voral)
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
target_compile_features(voral PUBLIC cxx_std_20)

install(TARGETS voral EXPORT voralTargets)
install(DIRECTORY include/voral DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT voralTargets NAMESPACE voral:: DESTINATION ${cmake_dir})
configure_package_config_file(cmake/voralConfig.cmake.in voralConfig.cmake
  INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(voralConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/voralConfig.cmake ${PROJECT_BINARY_DIR}/voralConfigVersion.cmake
  DESTINATION ${cmake_dir})

# The .pc file finds its prefix from where it lies, so the tree may be installed under
# any prefix (cmake --install --prefix, the Debian package's /usr).
file(RELATIVE_PATH pc_to_prefix /p/${pc_dir} /p)
string(REGEX REPLACE "/$" "" pc_to_prefix ${pc_to_prefix})
configure_file(cmake/voral.pc.in voral.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/voral.pc DESTINATION ${pc_dir})

foreach(program kesto mirel voral_cli)
  if(TARGET ${program})
    install(TARGETS ${program})
  endif()
endforeach()
file(GLOB manual_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.1)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME voral)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${summary})
set(CPACK_PACKAGE_CONTACT "voral developers <voral@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${deb_depends}")
# igzip, which the command inflates large gzip files with in a child process (zlib in the
# process without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS isal)
include(CPack)
