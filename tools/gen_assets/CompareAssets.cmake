# Drift check for the committed artwork: runs kelva-gen-assets into a fresh
# folder and compares every file it writes, byte for byte, with the one in
# assets/; a committed drawing or picture that the tool no longer writes is
# drift too. Run with cmake -DTOOL=... -DMASTERS=... -DFONTS=... -DASSETS=... -DWORK=... -P
cmake_minimum_required (VERSION 3.22)

foreach (var TOOL MASTERS FONTS ASSETS WORK)
    if (NOT DEFINED ${var})
        message (FATAL_ERROR "CompareAssets.cmake needs -D${var}=...")
    endif()
endforeach()

file (REMOVE_RECURSE ${WORK})
file (MAKE_DIRECTORY ${WORK})

execute_process (COMMAND ${TOOL} --masters ${MASTERS} --fonts ${FONTS} --out ${WORK}
                 RESULT_VARIABLE status ERROR_VARIABLE errors)
if (NOT status EQUAL 0)
    message (FATAL_ERROR "kelva-gen-assets failed (${status}):\n${errors}")
endif()

file (GLOB generated RELATIVE ${WORK} ${WORK}/*)
file (GLOB committed RELATIVE ${ASSETS} ${ASSETS}/*.svg ${ASSETS}/*.png)
set (drift)

foreach (name IN LISTS generated)
    if (NOT EXISTS ${ASSETS}/${name})
        list (APPEND drift "${name}: generated but not committed")
    else()
        execute_process (COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${ASSETS}/${name}
                         RESULT_VARIABLE differs)
        if (NOT differs EQUAL 0)
            list (APPEND drift "${name}: differs from what the masters give")
        endif()
    endif()
endforeach()

foreach (name IN LISTS committed)
    if (NOT name IN_LIST generated)
        list (APPEND drift "${name}: committed but no longer generated")
    endif()
endforeach()

if (drift)
    list (JOIN drift "\n  " lines)
    message (FATAL_ERROR "assets/ has drifted from assets/masters:\n  ${lines}\n"
                         "Regenerate with: kelva-gen-assets --masters assets/masters "
                         "--fonts node_modules/geist/dist/fonts --out assets")
endif()

list (LENGTH generated count)
message (STATUS "assets/ matches its masters (${count} files)")
