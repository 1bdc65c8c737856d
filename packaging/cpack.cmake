# The Debian package, made by CPack from the install rules:
#   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZX_BUILD_TESTS=OFF -DZX_BUILD_BENCH=OFF
#   cmake --build build/release && (cd build/release && cpack -G DEB)
# gives zenitrix_<version>_<architecture>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenitrix)
set(CPACK_PACKAGE_VENDOR "Zenitrix developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped, as a Debian package ships its programs.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# zenitrix.invalid is a reserved name (RFC 6761) that stands in for the project's
# address until it has one: it claims no one's domain, and mail to it goes nowhere.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zenitrix developers <maintainers@zenitrix.invalid>")
# Depends: the packages of the shared libraries the program needs, as dpkg-shlibdeps
# finds them (Qt 6, the C++ runtime, the C library, and any library linked later).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own German texts (context menus, dialog buttons); without them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# No homepage: the project has none yet (CPACK_PACKAGE_HOMEPAGE_URL stays unset).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for positional astronomy")
# No double quotes in the description: CPack writes them into the control file as ";".
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Zenitrix computes, for a place on Earth and a moment in Universal Time, the\n"
       "Julian date, the sidereal time, the position and distance of the Sun, the\n"
       "offset of the place from the Earth's centre, and the place itself as seen\n"
       "from the Sun in equatorial, galactic and ecliptic coordinates.\n"
       "\n"
       "The window is in German and shows the results as a plain-text report. The\n"
       "same report is available on the command line (zenitrix report), and a time\n"
       "series of it can be written as CSV with a chart of the Sun's altitude\n"
       "(zenitrix table).\n"
       "\n"
       "The report follows a historical low-precision model. The real sky, computed\n"
       "with the IAU's standard routines (ERFA), is available beside it:\n"
       "zenitrix report and zenitrix table add it with --reference; the almanac\n"
       "(zenitrix almanac) writes sunrise, sunset, the Sun's transit and civil,\n"
       "nautical and astronomical twilight for every day of a period, in a time\n"
       "zone of the system, as CSV or text, with a chart of the year; and the\n"
       "window Sonnenlauf shows the day's events, the Sun's altitude over the day\n"
       "and the Sun at the entered moment.")

# Without dpkg-shlibdeps, CPack would make the package with an empty Depends and say
# no more than a note; refuse instead.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_require_shlibdeps.cmake)

include(CPack)
