# Embedded resources: the front panel's artwork and its two fonts, compiled into the shared code as
# the BinaryData tables.
#
# The artwork is drawn by tools/artwork/generate_artwork.py into <build>/resources at configure time
# (again whenever the generator changes); the fonts are copied there from Debian's fonts-cabin package.
# Nothing generated is committed. The generator needs python3-pil and python3-numpy. By hand:
#     python3 tools/artwork/generate_artwork.py <build>/resources

# Debian's interpreter first: it is the one that has python3-pil.
find_program(VELLOX_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VELLOX_PYTHON NAMES python3 REQUIRED)

set(VELLOX_RESOURCE_DIR "${CMAKE_BINARY_DIR}/resources")
set(VELLOX_FONT_DIR "/usr/share/fonts/opentype/cabin" CACHE PATH "Folder of the embedded OpenType faces")
set(VELLOX_FONT_LICENSE "/usr/share/doc/fonts-cabin/copyright" CACHE FILEPATH "Licence of the embedded faces")

# File names in table order; the program looks them up by these names.
set(VELLOX_EMBEDDED_FILES
    vellox_btn_down.png
    vellox_btn_up.png
    vellox_slot_bot.png
    vellox_slot_mid.png
    vellox_slot_top.png
    metapro_bold.otf
    metapro_normal.otf
    ombrel_knob_white.png
    vellox_knob_silver.png
    kordel_lamp_green.png
    kordel_lamp_red.png
    kordel_rocker.png
    kordel_screw_hex.png
    vellox_lamp_orange.png
    vellox_panel_bg_narrow.png
    vellox_panel_bg_narrow_reva.png
    vellox_panel_bg_narrow_revae.png
    vellox_panel_bg_narrow_revf.png
    vellox_panel_bg_narrow_revh.png
    vellox_panel_bg_wide.png
    vellox_panel_bg_wide_reva.png
    vellox_panel_bg_wide_revae.png
    vellox_panel_bg_wide_revf.png
    vellox_panel_bg_wide_revh.png
    vellox_vu_bezel.png
    vellox_vu_bezel_real.png
    vellox_vu_face_off.png
    vellox_vu_face_on.png
    vellox_vu_face_real_off.png
    vellox_vu_face_real_on.png)

# ---- Artwork: regenerated when the generator's sources change or an output is missing.
file(GLOB artwork_generator_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/artwork/*.py")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${artwork_generator_sources})

set(artwork_fingerprint "")
foreach(source IN LISTS artwork_generator_sources)
    file(SHA256 "${source}" source_hash)
    string(APPEND artwork_fingerprint "${source_hash}\n")
endforeach()

set(artwork_stamp "${VELLOX_RESOURCE_DIR}/artwork.stamp")
set(artwork_up_to_date FALSE)
if(EXISTS "${artwork_stamp}")
    file(READ "${artwork_stamp}" previous_fingerprint)
    if(previous_fingerprint STREQUAL artwork_fingerprint)
        set(artwork_up_to_date TRUE)
    endif()
endif()
foreach(name IN LISTS VELLOX_EMBEDDED_FILES)
    if(name MATCHES "\\.png$" AND NOT EXISTS "${VELLOX_RESOURCE_DIR}/${name}")
        set(artwork_up_to_date FALSE)
    endif()
endforeach()

if(NOT artwork_up_to_date)
    message(STATUS "Drawing the artwork into ${VELLOX_RESOURCE_DIR}")
    file(REMOVE "${artwork_stamp}")
    execute_process(
        COMMAND "${VELLOX_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/artwork/generate_artwork.py" "${VELLOX_RESOURCE_DIR}"
        RESULT_VARIABLE artwork_result)
    if(NOT artwork_result EQUAL 0)
        message(FATAL_ERROR "The artwork generator failed (${artwork_result})")
    endif()
    file(WRITE "${artwork_stamp}" "${artwork_fingerprint}")
endif()

# ---- Fonts: the regular and bold faces under the names the program looks for.
foreach(face IN ITEMS "Regular;metapro_normal.otf" "Bold;metapro_bold.otf")
    list(GET face 0 weight)
    list(GET face 1 embedded_name)
    set(font_source "${VELLOX_FONT_DIR}/Cabin-${weight}.otf")
    if(NOT EXISTS "${font_source}")
        message(FATAL_ERROR "${font_source} is missing: install fonts-cabin (scripts/setup.sh does)")
    endif()
    file(COPY_FILE "${font_source}" "${VELLOX_RESOURCE_DIR}/${embedded_name}" ONLY_IF_DIFFERENT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${font_source}")
endforeach()

# ---- The BinaryData tables.
set(embedded_paths "")
foreach(name IN LISTS VELLOX_EMBEDDED_FILES)
    list(APPEND embedded_paths "${VELLOX_RESOURCE_DIR}/${name}")
endforeach()

juce_add_binary_data(VelloxBinaryData SOURCES ${embedded_paths})
set_target_properties(VelloxBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE's rule depends only on the list of inputs; re-encode when an input's content changes too.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_VelloxBinaryData/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${embedded_paths})
target_link_libraries(Vellox PUBLIC VelloxBinaryData)

# The faces' licence travels with the bundle.
if(TARGET Vellox_VST3 AND EXISTS "${VELLOX_FONT_LICENSE}")
    add_custom_command(TARGET Vellox_VST3 POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:Vellox_VST3>/../Resources"
        COMMAND "${CMAKE_COMMAND}" -E copy "${VELLOX_FONT_LICENSE}"
            "$<TARGET_FILE_DIR:Vellox_VST3>/../Resources/FontLicense.txt"
        VERBATIM)
endif()
