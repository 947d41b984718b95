# JUCE settings shared by the plug-in and by every program that builds JUCE
# next to the plug-in's code (unit tests, benchmarks, tools, fuzzers).

set (KELVA_JUCE_DEFINITIONS
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

set (KELVA_PLUGIN_JUCE_MODULES
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_dsp)

# Debian's JUCE links the system image libraries only into juce_add_* targets.
set (KELVA_SYSTEM_IMAGE_LIBRARIES)
if (TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    set (KELVA_SYSTEM_IMAGE_LIBRARIES juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# JUCE's modules compiled once into a static library, for all the programs that
# build them with the same definitions. A program that links it gets the
# modules' headers and definitions with it.
#
#   kelva_add_juce_library (name MODULES juce::juce_gui_basics ... DEFINITIONS ...)
function (kelva_add_juce_library name)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "" "MODULES;DEFINITIONS")

    add_library (${name} STATIC)
    target_link_libraries (${name}
        PRIVATE
            ${arg_MODULES}
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags
        PUBLIC
            ${KELVA_SYSTEM_IMAGE_LIBRARIES})
    target_compile_definitions (${name}
        PUBLIC ${arg_DEFINITIONS}
        INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories (${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
endfunction()

# Links a program against JUCE's modules from one of those libraries. The whole
# archive goes in, as if the program compiled the modules itself: every module's
# static set-up runs, and no JUCE object of another build (such as the plug-in's
# own copy inside "Kelva") can stand in for one of these.
function (kelva_link_juce target library)
    target_link_libraries (${target} PRIVATE
        $<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
endfunction()

# Links a program against the plug-in's code: our objects from the "Kelva"
# static library, JUCE from kelva_juce_plugin_code (the plug-in's definitions
# without its format settings) or from the library given.
function (kelva_link_plugin_code target)
    set (library kelva_juce_plugin_code)

    if (ARGC GREATER 1)
        set (library ${ARGV1})
    endif()

    kelva_link_juce (${target} ${library})
    target_link_libraries (${target} PRIVATE Kelva)
endfunction()

# A program that hosts the built bundle: JUCE with VST3 hosting, no plug-in code.
function (kelva_add_host_program target)
    kelva_link_juce (${target} kelva_juce_host)
endfunction()
