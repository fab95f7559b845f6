# Helpers for executables that reuse code compiled once in another target.
#
# JUCE modules are interface libraries whose sources compile into whatever links them. The plug-in's
# shared-code library (target Vellox) and the host library compile JUCE once each; executables that
# link them borrow their include paths and definitions instead of compiling JUCE a second time.

function(vellox_link_compiled_juce target library)
    target_link_libraries(${target} PRIVATE ${library})
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE
        $<TARGET_PROPERTY:${library},COMPILE_OPTIONS>)
endfunction()

# JUCE's own sources are not ours to fix: compile them without warnings so that the build log shows
# only warnings of our code. Source properties are per directory, so every directory that compiles
# JUCE is named.
function(vellox_quiet_juce_sources)
    file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/juce_*.cpp" "${JUCE_MODULES_DIR}/*/juce_*.mm")
    set_source_files_properties(${juce_module_sources} DIRECTORY ${ARGN} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
