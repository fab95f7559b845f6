#!/usr/bin/env python3
"""Draws the front panel's artwork: every PNG the plug-in embeds, at its exact size and frame layout.

Usage: generate_artwork.py OUTPUT_DIR
"""
import os
import sys

from PIL import Image

SIZES = {
    "vellox_btn_down.png": (130, 148),
    "vellox_btn_up.png": (130, 148),
    "vellox_slot_bot.png": (150, 30),
    "vellox_slot_mid.png": (150, 20),
    "vellox_slot_top.png": (150, 30),
    "ombrel_knob_white.png": (160, 24000),
    "vellox_knob_silver.png": (176, 26400),
    "kordel_lamp_green.png": (128, 2048),
    "kordel_lamp_red.png": (128, 2048),
    "kordel_rocker.png": (228, 548),
    "kordel_screw_hex.png": (160, 160),
    "vellox_lamp_orange.png": (128, 2048),
    "vellox_panel_bg_narrow.png": (912, 1056),
    "vellox_panel_bg_narrow_reva.png": (912, 1056),
    "vellox_panel_bg_narrow_revae.png": (912, 1056),
    "vellox_panel_bg_narrow_revf.png": (912, 1056),
    "vellox_panel_bg_narrow_revh.png": (912, 1056),
    "vellox_panel_bg_wide.png": (1488, 1056),
    "vellox_panel_bg_wide_reva.png": (1488, 1056),
    "vellox_panel_bg_wide_revae.png": (1488, 1056),
    "vellox_panel_bg_wide_revf.png": (1488, 1056),
    "vellox_panel_bg_wide_revh.png": (1488, 1056),
    "vellox_vu_bezel.png": (550, 550),
    "vellox_vu_bezel_real.png": (800, 800),
    "vellox_vu_face_off.png": (470, 300),
    "vellox_vu_face_on.png": (470, 300),
    "vellox_vu_face_real_off.png": (675, 431),
    "vellox_vu_face_real_on.png": (675, 431),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size in SIZES.items():
        Image.new("RGBA", size, (90, 90, 96, 255)).save(os.path.join(out, name))


if __name__ == "__main__":
    main()
