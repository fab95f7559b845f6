# Corrections to the installed JUCE, applied in the build tree and never to the installed files.
#
# vellox_fix_vst3_buffer_mapping(<shared code target>)
#
# JUCE 7.0.5's VST3 wrapper copies each bus's channel mapping (which owns a std::vector) by value in
# ClientBufferMapperData::setUpInputChannels, so the plug-in's process() allocates and frees on the
# audio thread in every block, once per input bus. Later JUCE takes the mapping by reference. This
# writes a copy of juce_VST3Common.h with that one line corrected into the build tree and puts it
# ahead of JUCE's modules folder on the plug-in's include path; the wrapper includes the header as
# <juce_audio_processors/format_types/juce_VST3Common.h>, so it picks the copy up.
#
# Remove this file once the JUCE in use takes the mapping by reference: configuring then says so.
# Another JUCE whose header holds neither line stops the configuration rather than silently
# building a wrapper that may allocate in every block.

function(vellox_fix_vst3_buffer_mapping target)
    set(relative "juce_audio_processors/format_types/juce_VST3Common.h")
    set(installed "${JUCE_MODULES_DIR}/${relative}")
    set(faulty "const auto mapping = map[busIndex];")
    set(fixed "const auto& mapping = map[busIndex];")

    if(NOT EXISTS "${installed}")
        message(FATAL_ERROR "JUCE fix: ${installed} does not exist; cannot check the VST3 wrapper's "
                            "per-block buffer mapping.")
    endif()
    # A changed installed header configures again.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${installed}")
    file(READ "${installed}" text)

    string(FIND "${text}" "${faulty}" faultyAt)
    string(FIND "${text}" "${fixed}" fixedAt)
    if(faultyAt EQUAL -1)
        if(fixedAt EQUAL -1)
            message(FATAL_ERROR
                "JUCE fix: ${installed} holds neither \"${faulty}\" (JUCE 7.0.5, which this build "
                "corrects) nor \"${fixed}\" (fixed JUCE). Check how this JUCE's VST3 wrapper maps "
                "its input buses in ClientBufferMapperData::setUpInputChannels before building, "
                "then adapt cmake/JuceFixes.cmake.")
        endif()
        message(STATUS "JUCE fix: the VST3 buffer mapping is already taken by reference; "
                       "cmake/JuceFixes.cmake can go")
        return()
    endif()

    # The faulty line must be the only one, so exactly the line named above is corrected.
    string(FIND "${text}" "${faulty}" lastFaultyAt REVERSE)
    if(NOT lastFaultyAt EQUAL faultyAt)
        message(FATAL_ERROR "JUCE fix: ${installed} holds \"${faulty}\" more than once; "
                            "cmake/JuceFixes.cmake expects JUCE 7.0.5's single occurrence.")
    endif()

    string(REPLACE "${faulty}" "${fixed}" corrected "${text}")
    # file(READ) turns CR LF into LF; the copy keeps the installed header's line ends.
    file(READ "${installed}" head LIMIT 4096 HEX)
    if(head MATCHES "0d0a")
        string(REPLACE "\n" "\r\n" corrected "${corrected}")
    endif()
    set(overrideRoot "${CMAKE_BINARY_DIR}/juce-fixes")
    set(override "${overrideRoot}/${relative}")
    # Written only when it changes, so a new configuration does not rebuild the wrapper.
    set(current "")
    if(EXISTS "${override}")
        file(READ "${override}" current)
    endif()
    if(NOT current STREQUAL corrected)
        file(WRITE "${override}" "${corrected}")
    endif()
    # The wrapper targets copy the shared code target's include directories.
    target_include_directories(${target} BEFORE PRIVATE "${overrideRoot}")
    message(STATUS "JUCE fix: the VST3 wrapper takes its buffer mapping by reference (${overrideRoot})")
endfunction()
