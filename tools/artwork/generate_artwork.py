#!/usr/bin/env python3
"""Draws the front panel's artwork: every PNG the plug-in embeds, at its exact pixel size and frame
layout, as 8-bit RGBA. The build runs it at configure time into <build>/resources; by hand:

    python3 tools/artwork/generate_artwork.py <output folder> [file name ...]

Needs python3-pil, python3-numpy and fonts-cabin (scripts/setup.sh installs them).
"""
import os
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import controls  # noqa: E402
import knobs  # noqa: E402
import panels  # noqa: E402
import vu  # noqa: E402
from canvas import save  # noqa: E402

# File name -> (drawing function, arguments, expected size).
ARTWORK = {
    "vellox_btn_down.png": (controls.bank_button, (True,), (130, 148)),
    "vellox_btn_up.png": (controls.bank_button, (False,), (130, 148)),
    "vellox_slot_bot.png": (controls.slot_piece, ("bot",), (150, 30)),
    "vellox_slot_mid.png": (controls.slot_piece, ("mid",), (150, 20)),
    "vellox_slot_top.png": (controls.slot_piece, ("top",), (150, 30)),
    "ombrel_knob_white.png": (knobs.white_knob, (), (160, 24000)),
    "vellox_knob_silver.png": (knobs.silver_knob, (), (176, 26400)),
    "kordel_lamp_green.png": (controls.lamp_strip, (0x5EC24F,), (128, 2048)),
    "kordel_lamp_red.png": (controls.lamp_strip, (0xE5382C,), (128, 2048)),
    "kordel_rocker.png": (controls.rocker, (), (228, 548)),
    "kordel_screw_hex.png": (controls.screw, (), (160, 160)),
    "vellox_lamp_orange.png": (controls.lamp_strip, (0xFF8A1E,), (128, 2048)),
    "vellox_vu_bezel.png": (vu.bezel, (550,), (550, 550)),
    "vellox_vu_bezel_real.png": (vu.bezel, (800,), (800, 800)),
    "vellox_vu_face_off.png": (vu.face, (470, 300, False), (470, 300)),
    "vellox_vu_face_on.png": (vu.face, (470, 300, True), (470, 300)),
    "vellox_vu_face_real_off.png": (vu.face, (675, 431, False), (675, 431)),
    "vellox_vu_face_real_on.png": (vu.face, (675, 431, True), (675, 431)),
}
for _suffix in panels.REVISIONS:
    ARTWORK[f"vellox_panel_bg_narrow{_suffix}.png"] = (panels.panel_image, (False, _suffix), (912, 1056))
    ARTWORK[f"vellox_panel_bg_wide{_suffix}.png"] = (panels.panel_image, (True, _suffix), (1488, 1056))


def draw(name, out_dir):
    function, arguments, size = ARTWORK[name]
    image = function(*arguments)
    if image.mode != "RGBA" or image.size != size:
        raise RuntimeError(f"{name}: drew {image.mode} {image.size}, expected RGBA {size}")
    save(image, os.path.join(out_dir, name))
    return name


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out_dir = sys.argv[1]
    names = sys.argv[2:] or list(ARTWORK)
    unknown = [n for n in names if n not in ARTWORK]
    if unknown:
        print("unknown artwork: " + ", ".join(unknown), file=sys.stderr)
        return 2
    os.makedirs(out_dir, exist_ok=True)
    with ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        for name in pool.map(draw, names, [out_dir] * len(names)):
            print(f"  drew {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
