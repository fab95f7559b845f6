"""VU meter artwork: the bezel with its transparent window, and the printed face, lit and unlit.

The face is drawn stretched over the bezel's window; the needle turns about a pivot below the
window, at (w / 2, 1.22 h) of the face, with a reach of (1.22 - 0.21) h x 0.77, sweeping 48 degrees
either side of vertical on the VU law (0 dB at 0.6857 of the sweep, -20 dB and +3 dB at the ends).
"""
import math

import numpy as np

from canvas import Layer, blur_fast, circle_sd, coverage, grid, noise, rgb, rounded_rect_sd, segment_sd, text_mask

# Window of the bezel as fractions of the meter's inner area.
WINDOW_LEFT, WINDOW_RIGHT = 8 / 110, 102 / 110
WINDOW_TOP, WINDOW_BOTTOM = 21 / 110, 81 / 110
WINDOW_CORNER_FRACTION = 5 / 158

HALF_SWEEP = math.radians(48)
PIVOT_Y_FRACTION = 1.22
TIP_INSET = 0.21
LENGTH_SCALE = 0.77


def vu_angle(db):
    d = min(max(db, -20.0), 3.0)
    return -HALF_SWEEP + 2 * HALF_SWEEP * (10 ** (d / 20) - 0.1) / 1.312538


def bezel(size):
    x, y = grid(size, size, 0, 0)
    k = size / 800.0
    layer = Layer(size, size)
    left, right = WINDOW_LEFT * size, WINDOW_RIGHT * size
    top, bottom = WINDOW_TOP * size, WINDOW_BOTTOM * size
    corner = WINDOW_CORNER_FRACTION * size

    # Housing: black anodised square with a bevelled edge.
    housing = rounded_rect_sd(x, y, 0, 0, size, size, 46 * k)
    t = y / size
    body = (0.13 + 0.05 * (0.5 - t) + 0.012 * noise(size, size, 31))[..., None] * np.array([1.0, 1.0, 1.05])
    layer.over(np.clip(body, 0, 1), coverage(housing))
    lip = coverage(np.abs(housing + 5 * k) - 5 * k)
    layer.over(np.ones(3), lip * np.clip(0.35 - t, 0, 1) * 0.8)
    layer.over(np.zeros(3), lip * np.clip(t - 0.5, 0, 1) * 0.9)

    # Chrome ring around the window.
    window = rounded_rect_sd(x, y, left, top, right, bottom, corner)
    ring_w = 16 * k
    ring = coverage(window - ring_w) * (1 - coverage(window))
    ring_t = np.clip((y - top + ring_w) / (bottom - top + 2 * ring_w), 0, 1)
    chrome = (0.78 - 0.55 * ring_t + 0.10 * np.cos(6 * ring_t)) [..., None] * np.array([0.95, 0.97, 1.0])
    layer.over(np.clip(chrome, 0, 1), ring)
    layer.over(np.zeros(3), coverage(np.abs(window - ring_w) - 1.2 * k) * 0.7)

    # Screw seats where the editor draws the four screws.
    for cx in (65 * k, size - 65 * k):
        for cy in (65 * k, size - 65 * k):
            seat = circle_sd(x - cx, y - cy, 44 * k)
            layer.over(np.array([0.05, 0.05, 0.06]), coverage(seat))
            layer.over(np.ones(3), coverage(np.abs(seat - 1.5 * k) - 1.5 * k) * np.clip((y - cy) / (44 * k), 0, 1) * 0.25)

    # Engraved legend under the window.
    legend = text_mask(size, size, "GAIN  REDUCTION", 30 * k, (size / 2, bottom + 80 * k))
    layer.over(np.array([0.80, 0.80, 0.78]), legend * 0.85)
    units = text_mask(size, size, "dB", 24 * k, (size / 2, bottom + 125 * k))
    layer.over(np.array([0.60, 0.60, 0.58]), units * 0.8)

    # The window itself: clear, with a soft shadow under its upper rim and a faint glass sheen.
    inside = coverage(window)
    layer.alpha = layer.alpha * (1 - inside)
    layer.rgb = layer.rgb * (1 - inside)[..., None]
    rim_shadow = np.clip(1 - (y - top) / (28 * k), 0, 1) ** 2 * inside
    side_shadow = np.clip(1 - np.minimum(x - left, right - x) / (18 * k), 0, 1) ** 2 * inside
    layer.over(np.zeros(3), np.clip(rim_shadow * 0.55 + side_shadow * 0.3, 0, 0.6))
    sheen = np.clip(1 - (y - top) / ((bottom - top) * 0.45), 0, 1) * inside
    diagonal = np.clip(1 - np.abs((x - left) * 0.35 - (y - top) - 40 * k) / (90 * k), 0, 1)
    layer.over(np.ones(3), sheen * diagonal * 0.08)
    return layer.to_image()


def face(width, height, lit):
    x, y = grid(width, height, 0, 0)
    s = height / 431.0
    pivot_x, pivot_y = width / 2.0, PIVOT_Y_FRACTION * height
    reach = (pivot_y - TIP_INSET * height) * LENGTH_SCALE
    arc_r = reach - 16 * s

    # Paper: cream, lit from behind (brighter low in the middle), or grey and dim when unlit.
    rx, ry = (x - width / 2) / width, (y - height * 0.75) / height
    falloff = np.exp(-(rx ** 2 / 0.18 + ry ** 2 / 0.35))
    paper = rgb(0xF4E7C2) if lit else rgb(0x9C9482)
    brightness = (0.82 + 0.22 * falloff) if lit else (0.78 + 0.06 * falloff)
    texture = 0.012 * noise(height, width, 41)
    layer = Layer(width, height)
    layer.over(np.clip(paper[None, None, :] * (brightness + texture)[..., None], 0, 1), np.ones((height, width)))

    ink = rgb(0x342C22) if lit else rgb(0x2E2820)
    scale_ink = rgb(0x4A4033) if lit else rgb(0x3E362C)
    red = rgb(0xB0302F) if lit else rgb(0x7A3530)
    ink_alpha = 0.95 if lit else 0.75

    dx, dy = x - pivot_x, y - pivot_y
    rho = np.hypot(dx, dy)
    ang = np.arctan2(dx, -dy)  # from vertical, clockwise

    def arc(radius, from_angle, to_angle, thickness, colour):
        band = coverage(np.abs(rho - radius) - thickness / 2)
        span = coverage(np.maximum(from_angle - ang, ang - to_angle) * rho)
        layer.over(colour, band * span * ink_alpha)

    def point(a, radius):
        return pivot_x + radius * math.sin(a), pivot_y - radius * math.cos(a)

    zero = vu_angle(0)
    arc(arc_r, -HALF_SWEEP, zero, 3.0 * s, scale_ink)
    arc(arc_r + 7 * s, zero, HALF_SWEEP, 14 * s, red)

    majors = [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3]
    minors = [-15, -6, -4, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5]
    for mark in majors + minors:
        a = vu_angle(mark)
        length = (30 if mark in majors else 18) * s
        ax, ay = point(a, arc_r - 1.5 * s)
        bx, by = point(a, arc_r + length)
        colour = red if mark > 0 else ink
        tick = coverage(segment_sd(x, y, ax, ay, bx, by, (2.4 if mark in majors else 1.6) * s))
        layer.over(colour, tick * ink_alpha)
    for mark in majors:
        a = vu_angle(mark)
        cx, cy = point(a, arc_r + 58 * s)
        label = text_mask(width, height, str(abs(mark)), 30 * s, (cx, cy), bold=True, angle=math.degrees(a) * 0.85)
        layer.over(red if mark > 0 else ink, label * ink_alpha)

    # Signs at the ends of the scale and the legends.
    lx, ly = point(-HALF_SWEEP, arc_r - 46 * s)
    layer.over(ink, text_mask(width, height, "\u2013", 44 * s, (lx + 10 * s, ly)) * ink_alpha)
    px_, py_ = point(HALF_SWEEP, arc_r - 46 * s)
    layer.over(red, text_mask(width, height, "+", 44 * s, (px_ - 10 * s, py_)) * ink_alpha)
    layer.over(ink, text_mask(width, height, "VU", 58 * s, (width / 2, height * 0.72)) * ink_alpha)

    # Printed border line a little inside the window edge.
    border = rounded_rect_sd(x, y, 10 * s, 10 * s, width - 10 * s, height - 10 * s, 14 * s)
    layer.over(scale_ink, coverage(np.abs(border) - 0.9 * s) * 0.35)
    return layer.to_image()
