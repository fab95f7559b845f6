# Embedded resources: the front panel's artwork and its two fonts, compiled into the shared code as
# the BinaryData tables.
#
# The artwork is committed under resources/, drawn by tools/artwork/generate_artwork.py (Python with
# python3-pil and python3-numpy); the build never runs the generator. To redraw it:
#     /usr/bin/python3 tools/artwork/generate_artwork.py resources [file name ...]
# The fonts are copied into <build>/resources from Debian's fonts-cabin package at configure time and
# are never committed.

set(VELLOX_ARTWORK_DIR "${CMAKE_SOURCE_DIR}/resources")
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

# ---- Fonts: the regular and bold faces under the names the program looks for.
file(MAKE_DIRECTORY "${VELLOX_RESOURCE_DIR}")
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
    if(name MATCHES "\\.png$")
        list(APPEND embedded_paths "${VELLOX_ARTWORK_DIR}/${name}")
    else()
        list(APPEND embedded_paths "${VELLOX_RESOURCE_DIR}/${name}")
    endif()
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
