# Runs cmake/JuceFixes.cmake against JUCE headers it is and is not meant for. Script mode:
#   cmake -DJUCE_HEADER=<installed juce_VST3Common.h> -DWORK_DIR=<scratch folder> -P JuceFixesTest.cmake
set(relative "juce_audio_processors/format_types/juce_VST3Common.h")
set(faulty "const auto mapping = map[busIndex];")
set(fixed "const auto& mapping = map[busIndex];")

# Configures the probe against a modules folder holding `text` as the header, or with FILE the file it
# names; sets result, output and written (the copy in the build tree as hex, empty when none).
function(configure_with name text)
    set(modules "${WORK_DIR}/${name}/modules")
    set(build "${WORK_DIR}/${name}/build")
    file(REMOVE_RECURSE "${WORK_DIR}/${name}")
    if(text STREQUAL "FILE")
        get_filename_component(folder "${modules}/${relative}" DIRECTORY)
        file(COPY "${ARGV2}" DESTINATION "${folder}")
    else()
        file(WRITE "${modules}/${relative}" "${text}")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/juce-fixes-probe" -B "${build}"
            "-DJUCE_MODULES_DIR=${modules}"
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(result "${code}" PARENT_SCOPE)
    set(output "${out}${err}" PARENT_SCOPE)
    set(copy "${build}/juce-fixes/${relative}")
    set(written "" PARENT_SCOPE)
    if(EXISTS "${copy}")
        file(READ "${copy}" hex HEX)
        set(written "${hex}" PARENT_SCOPE)
    endif()
endfunction()

function(fail message)
    message(SEND_ERROR "${message}\n${output}")
endfunction()

# The installed 7.0.5 header: corrected in one line, its CR LF line ends kept, and put first on the
# target's include path.
configure_with(installed FILE "${JUCE_HEADER}")
file(READ "${JUCE_HEADER}" expected HEX)
string(HEX "${faulty}" faultyHex)
string(HEX "${fixed}" fixedHex)
string(REPLACE "${faultyHex}" "${fixedHex}" expected "${expected}")
if(NOT result EQUAL 0)
    fail("the installed header failed to configure")
elseif(NOT written STREQUAL expected)
    fail("the corrected copy differs from the installed header beyond the one line")
elseif(NOT output MATCHES "probe include directories: [^;\n]*/juce-fixes")
    fail("the copy is not first on the target's include path")
endif()

# A JUCE that already takes the mapping by reference needs no copy.
configure_with(alreadyFixed "namespace juce {\n    ${fixed}\n}\n")
if(NOT result EQUAL 0 OR NOT written STREQUAL "" OR NOT output MATCHES "can go")
    fail("a header that is already fixed must configure without a copy and say the fix can go")
endif()

# Another JUCE, or one where the line appears twice: configuring stops and says why.
configure_with(otherJuce "namespace juce {\n    const auto m = map[i];\n}\n")
if(result EQUAL 0 OR NOT output MATCHES "holds neither")
    fail("a header with neither line must stop the configuration with a message saying so")
endif()
configure_with(twice "    ${faulty}\n    ${faulty}\n")
if(result EQUAL 0 OR NOT output MATCHES "more than once")
    fail("a header with the line twice must stop the configuration with a message saying so")
endif()
