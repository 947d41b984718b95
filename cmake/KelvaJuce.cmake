# JUCE settings shared by the plug-in and by every program that compiles JUCE
# alongside the plug-in's code (unit tests, benchmarks).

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

# Links a program against the plug-in's code: the JUCE modules are compiled
# into the program with the same definitions as the plug-in, and the plug-in's
# own objects come from the "Kelva" static library.
function (kelva_link_plugin_code target)
    target_link_libraries (${target} PRIVATE
        Kelva
        ${KELVA_PLUGIN_JUCE_MODULES}
        ${KELVA_SYSTEM_IMAGE_LIBRARIES}
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
endfunction()

# A program that hosts the built bundle: JUCE with VST3 hosting, no plug-in code.
function (kelva_add_host_program target)
    target_link_libraries (${target} PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        ${KELVA_SYSTEM_IMAGE_LIBRARIES}
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
    target_compile_definitions (${target} PRIVATE
        ${KELVA_JUCE_DEFINITIONS}
        JUCE_PLUGINHOST_VST3=1
        JUCE_STANDALONE_APPLICATION=1)
endfunction()
