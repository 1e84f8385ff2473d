# TinyXML 2.6 (Debian package libtinyxml-dev): the XML tree behind the XML
# data object. Defines the imported target TinyXML::TinyXML.
#
# The shared library is used: Debian's static archive is not built as
# position-independent code and cannot go into the plug-in shared objects
# without text relocations. Debian's tinyxml.h defines TIXML_USE_STL itself,
# matching the library.

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(PC_TINYXML QUIET tinyxml)
endif()

find_path(TinyXML_INCLUDE_DIR tinyxml.h HINTS ${PC_TINYXML_INCLUDE_DIRS})
find_library(TinyXML_LIBRARY NAMES tinyxml HINTS ${PC_TINYXML_LIBRARY_DIRS})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(TinyXML
  REQUIRED_VARS TinyXML_LIBRARY TinyXML_INCLUDE_DIR
  FAIL_MESSAGE "TinyXML not found (Debian package libtinyxml-dev): run tools/install-deps.sh")

if(TinyXML_FOUND AND NOT TARGET TinyXML::TinyXML)
  add_library(TinyXML::TinyXML UNKNOWN IMPORTED)
  set_target_properties(TinyXML::TinyXML PROPERTIES
    IMPORTED_LOCATION "${TinyXML_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${TinyXML_INCLUDE_DIR}")
endif()
mark_as_advanced(TinyXML_INCLUDE_DIR TinyXML_LIBRARY)
