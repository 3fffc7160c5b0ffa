# Installs the build into a scratch prefix and checks that a user's desktop finds what it needs
# there: the program with the checker and the log viewer beside it, its read-only data with the
# example wells, and a menu entry with an icon that starts the installed program.
# Arguments: -DBUILD=<build folder> -DPREFIX=<scratch prefix>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(f bin/corvalet bin/corvalet-check bin/corvalet-logview share/corvalet/license.txt share/corvalet/units.ini share/corvalet/curves.ini
          share/corvalet/para.ini share/corvalet/crnphi.ini share/corvalet/examples/hillcrest-2-9.las
          share/applications/corvalet.desktop share/icons/hicolor/scalable/apps/corvalet.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/corvalet.desktop" entry)
foreach(line "Exec=${PREFIX}/bin/corvalet" "Icon=corvalet" "Type=Application" "Name=Corvalet")
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/corvalet.desktop" RESULT_VARIABLE valid)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate rejects the entry")
  endif()
endif()
# The installed program works on its installed data, without the source tree: a command-line
# splice of two installed example wells, checked clean by the installed checker. Settings and
# the per-user folder are the scratch prefix's own.
set(examples "${PREFIX}/share/corvalet/examples")
set(new "${PREFIX}/spliced.las")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=CORVALET_DATA --unset=CORVALET_EXAMPLES --unset=DISPLAY
          --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "XDG_CONFIG_HOME=${PREFIX}/config" "CORVALET_HOME=${PREFIX}/home"
          "${PREFIX}/bin/corvalet" "File1=${examples}/bonnie-11-30-wrapped.las" "File2=${examples}/redwater-6-14.las"
          "Output=${new}" Dowhat=splice
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS "${new}")
  message(FATAL_ERROR "the installed corvalet did not splice the installed examples (${status}): ${errors}")
endif()
execute_process(COMMAND "${PREFIX}/bin/corvalet-check" "${new}" "${PREFIX}/spliced.check.txt" /W RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed corvalet-check finds problems in the spliced examples (${status})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "install: program, checker, viewer, data, examples, desktop entry and icon in place; the installed program spliced the installed examples cleanly")
