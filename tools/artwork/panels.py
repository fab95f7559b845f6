"""Front panel backgrounds, one per revision, for one channel strip (narrow) or two (wide).

The images cover the panel below the header at twice its logical size: logical (x, y) is pixel
(2x, 2(y - 56)). Text, outlines, badge and screws are painted over them by the editor, so the areas
under them stay plain, and each area's brightness matches the colour of the text painted on it:
light text on dark areas, dark knob texts on the light knob areas of "Rev A" and "Rev H", dark bank
texts on the light upper area of "Rev H".
"""
import numpy as np
from PIL import Image

from canvas import Layer, blur_fast, brushed, coverage, grid, noise, rgb, rounded_rect_sd
from controls import screw

HEADER = 56
STRIP_WIDTH = 288

# (upper area, knob area, stripe) per revision.
REVISIONS = {
    "": (0x2C2F34, 0x2C2F34, 0x8A9099),       # LN: graphite
    "_reva": (0x2B2E33, 0xC3C6CA, 0xD0D3D8),  # Rev A: graphite over brushed aluminium
    "_revae": (0x1E2A3E, 0x1E2A3E, 0x4F7FC0),  # Rev AE: blue anodised
    "_revf": (0x243226, 0x243226, 0x6FA070),  # Rev F: green anodised
    "_revh": (0xDCD3BE, 0xDCD3BE, 0xB8893E),  # Rev H: cream enamel
}


def px(value):
    return 2.0 * value


def rect_px(x, y, w, h):
    """Logical rectangle to pixel (left, top, right, bottom)."""
    return px(x), px(y - HEADER), px(x + w), px(y - HEADER + h)


class Panel:
    def __init__(self, width_logical):
        self.width, self.height = int(px(width_logical)), int(px(584 - HEADER))
        self.layer = Layer(self.width, self.height)
        self.x, self.y = grid(self.width, self.height, 0, 0)
        self.grain = brushed(self.height, self.width, seed=21, streak=90, strength=1.0)
        self.fine = noise(self.height, self.width, 22)

    def plate(self, rect, hex_colour, radius=8, grain=0.035, bevel=True, shade=0.08):
        left, top, right, bottom = rect
        sd = rounded_rect_sd(self.x, self.y, left, top, right, bottom, radius)
        inside = coverage(sd)
        t = np.clip((self.y - top) / max(bottom - top, 1), 0, 1)
        base = rgb(hex_colour)
        value = 1 + shade * (0.5 - t) + grain * self.grain + 0.01 * self.fine
        self.layer.over(np.clip(base[None, None, :] * value[..., None], 0, 1), inside)
        if bevel:
            lip = coverage(np.abs(sd + 1.5) - 1.5)
            top_half = np.clip(1 - 2 * t, 0, 1)
            lower_half = np.clip(2 * t - 1, 0, 1)
            self.layer.over(np.ones(3), lip * (0.10 + 0.18 * top_half))
            self.layer.over(np.zeros(3), lip * 0.35 * lower_half)

    def recess(self, rect, radius=6, depth=0.55):
        """A dark well with an inner shadow along its upper edge."""
        left, top, right, bottom = rect
        sd = rounded_rect_sd(self.x, self.y, left, top, right, bottom, radius)
        self.layer.over(np.array([0.035, 0.037, 0.042]), coverage(sd) * depth + coverage(sd) * (1 - depth) * 0.6)
        edge = np.clip(1 + sd / 6, 0, 1) * coverage(sd)
        self.layer.over(np.zeros(3), edge * 0.5)
        rim = coverage(np.abs(sd - 1.0) - 0.8) * np.clip((self.y - top) / max(bottom - top, 1), 0, 1)
        self.layer.over(np.ones(3), rim * 0.12)

    def line(self, x0, y0, x1, y1, hex_colour, alpha, width=1.2):
        left, top, right, bottom = min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)
        sd = rounded_rect_sd(self.x, self.y, left - width / 2, top - width / 2, right + width / 2, bottom + width / 2, width / 2)
        self.layer.over(rgb(hex_colour), coverage(sd) * alpha)

    def screw_at(self, cx, cy, diameter, screw_image):
        small = screw_image.resize((diameter, diameter), Image.LANCZOS)
        data = np.asarray(small, dtype=np.float64) / 255.0
        tile = Layer(diameter, diameter)
        tile.alpha = data[..., 3]
        tile.rgb = data[..., :3] * tile.alpha[..., None]
        self.layer.over_layer(tile, int(round(cx - diameter / 2)), int(round(cy - diameter / 2)))


def channel_strip(panel, x0, revision):
    upper, knobs, stripe = REVISIONS[revision]
    left, top, right, bottom = rect_px(x0, 68, STRIP_WIDTH, 504)
    panel.plate((left + 2, top + 2, right - 2, bottom - 2), upper, radius=10)
    # Knob area: its own insert, outlined over by the editor.
    panel.plate(rect_px(x0 + 4, 274, STRIP_WIDTH - 8, 278), knobs, radius=18, grain=0.025)
    # Dark band for the channel letter.
    panel.plate(rect_px(x0 + 4, 553, STRIP_WIDTH - 8, 17), 0x1A1C20, radius=6, grain=0.02)
    # Revision stripe along the top edge.
    panel.plate(rect_px(x0 + 14, 74, STRIP_WIDTH - 28, 3), stripe, radius=3, grain=0.0, bevel=False, shade=0.0)
    # Seats behind the two button banks, so their slots sit in a machined pocket.
    for bank_x in (x0 + 8, x0 + 228):
        panel.recess(rect_px(bank_x + (22 if bank_x == x0 + 8 else -2), 96, 34, 172), radius=10, depth=0.25)


def right_column(panel, x0):
    left, top, right, bottom = rect_px(x0, 68, 144, 504)
    panel.plate((left + 2, top + 2, right - 2, bottom - 2), 0x2F3429, radius=10, grain=0.04)
    panel.recess(rect_px(x0 + 8, 124, 128, 108), radius=8)  # display
    panel.recess(rect_px(x0 + 8, 236, 128, 138), radius=8)  # bar meters
    panel.recess(rect_px(x0 + 57, 508, 30, 34), radius=6, depth=0.7)  # rocker
    # Engraved rules between the sections.
    for y in (82,):
        panel.line(px(x0 + 14), px(y - HEADER), px(x0 + 130), px(y - HEADER), 0x000000, 0.55, 2.0)
        panel.line(px(x0 + 14), px(y - HEADER) + 2, px(x0 + 130), px(y - HEADER) + 2, 0xFFFFFF, 0.08, 1.5)


def panel_image(wide, revision):
    width = 744 if wide else 456
    panel = Panel(width)
    # Frame: dark bronze, brushed, with a soft vignette.
    t = panel.y / panel.height
    frame = rgb(0x4A3222)[None, None, :] * (1.0 + 0.06 * (0.5 - t) + 0.05 * panel.grain)[..., None]
    panel.layer.over(np.clip(frame, 0, 1), np.ones((panel.height, panel.width)))
    strip_rect = rect_px(12, 68, width - 24, 504)
    shadow = blur_fast(coverage(rounded_rect_sd(panel.x, panel.y - 4, *strip_rect, 10)), 5)
    panel.layer.over(np.zeros(3), shadow * 0.6)

    channel_strip(panel, 12, revision)
    if wide:
        channel_strip(panel, 300, revision)
    right_column(panel, 588 if wide else 300)

    screw_image = screw()
    for cx in (px(6), px(width - 6)):
        for cy in (px(6), px(584 - HEADER - 6)):
            panel.screw_at(cx, cy, 16, screw_image)
    return panel.layer.to_image()
