# The Debian package (make package, CPack's DEB generator): the install rules
# of TavolinInstall.cmake under /usr. The dependencies are not typed here:
# dpkg-shlibdeps reads the shared libraries each installed program links
# (the statically linked course programs need none; the display front end
# links SDL2 and libchafa) and writes them into Depends.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavoline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavoline")
set(CPACK_PACKAGE_CONTACT "Tavoline <tavoline@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "German-language course teaching GW-BASIC to beginners")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "BASIC - TAVOLINE für Einsteiger: a course in German that teaches BASIC in the
GW-BASIC dialect, on an emulated 80 x 25 PC text screen in the terminal:
framed text pages, live demonstrations of graphics and sound, typed tests
with immediate feedback, a final exam and a printed certificate.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The certificate goes to the default printer through lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# Folders 0755 and control files as dpkg expects, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
