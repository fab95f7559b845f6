"""Lamps, rocker switch, panel screw, bank buttons and the bank slot."""
import numpy as np
from PIL import Image

from canvas import Layer, blur, circle_sd, coverage, grid, noise, rgb, rounded_rect_sd, text_mask

LAMP_FRAMES = 16


def lamp_strip(hex_colour):
    """16 frames of 128 x 128 from dark (frame 0) to fully lit (frame 15): a jewel lens in a chrome bezel."""
    size = 128
    x, y = grid(size, size)
    r = np.hypot(x, y)
    ny = np.where(r > 0, y / np.maximum(r, 1e-6), 0)
    colour = rgb(hex_colour)
    bezel_r, lens_r = 47.0, 37.0

    shadow = np.clip(blur(coverage(circle_sd(x, y - 3, bezel_r)), 3) * 0.7, 0, 1)
    bezel_value = 0.55 - 0.30 * ny + 0.12 * np.cos(2 * np.arctan2(y, x) + 0.6) ** 2
    bezel_inner = coverage(np.abs(r - lens_r - 1.5) - 1.5) * np.clip(0.5 - 0.5 * ny, 0, 1)
    # Faceted lens: a fine radial pattern that catches light when lit.
    facets = 0.5 + 0.5 * np.cos(12 * np.arctan2(y, x)) * np.clip(r / lens_r, 0, 1)
    reflection = np.exp(-((x + 9) ** 2 + (y + 12) ** 2) / (2 * 7.0 ** 2))

    frames = []
    for index in range(LAMP_FRAMES):
        level = index / (LAMP_FRAMES - 1)
        glow_level = level ** 1.5
        layer = Layer(size, size)

        # Halo around the lamp, outside the bezel.
        halo = np.exp(-np.maximum(r - bezel_r + 4, 0) ** 2 / (2 * 12.0 ** 2)) * glow_level * 0.85
        halo *= np.clip((62 - r) / 6, 0, 1)
        layer.over(colour, halo)
        layer.over(np.zeros(3), shadow * (1 - 0.6 * glow_level))

        layer.over(np.clip(bezel_value, 0, 1)[..., None] * np.array([0.9, 0.92, 0.95]), coverage(circle_sd(x, y, bezel_r)))
        layer.over(np.array([0.05, 0.05, 0.06]), bezel_inner * 0.8)

        dark = (colour * 0.22 + 0.02)[None, None, :]
        lit_core = np.clip(colour * 1.05 + 0.55 * np.exp(-r ** 2 / (2 * 12.0 ** 2))[..., None], 0, 1)
        lens_shade = (1 - 0.35 * np.clip(r / lens_r, 0, 1) ** 2)[..., None]
        lens = (dark * (1 - level) + lit_core * level) * lens_shade
        lens = lens * (0.9 + 0.1 * facets[..., None])
        layer.over(np.clip(lens, 0, 1), coverage(circle_sd(x, y, lens_r)))
        layer.over(np.ones(3), reflection * (0.55 - 0.25 * level) * coverage(circle_sd(x, y, lens_r)))
        frames.append(np.asarray(layer.to_image()))
    return Image.fromarray(np.concatenate(frames, axis=0), "RGBA")


def rocker():
    """Two halves of 228 x 274: top = off, bottom = on (the rocker lit red)."""
    width, height = 228, 274
    x, y = grid(width, height, 0, 0)
    halves = []
    for on in (False, True):
        layer = Layer(width, height)
        # Bezel: black moulded frame with a soft drop shadow.
        frame_sd = rounded_rect_sd(x, y, 14, 12, width - 14, height - 12, 26)
        layer.over(np.zeros(3), np.clip(blur(coverage(rounded_rect_sd(x, y - 6, 14, 12, width - 14, height - 12, 26)), 5), 0, 1) * 0.8)
        frame_value = 0.16 - 0.08 * (y / height) + 0.06 * np.clip(1 - (y - 12) / 20, 0, 1)
        layer.over(np.clip(frame_value, 0, 1)[..., None] * np.ones(3), coverage(frame_sd))
        well_sd = rounded_rect_sd(x, y, 36, 34, width - 36, height - 34, 14)
        layer.over(np.array([0.02, 0.02, 0.02]), coverage(well_sd))

        # Rocker paddle: two faces meeting at a ridge; the pressed end sits deeper in the well.
        top, bottom, mid = 40.0, height - 40.0, height / 2.0
        paddle_sd = rounded_rect_sd(x, y, 42, top, width - 42, bottom, 10)
        t = (y - top) / (bottom - top)
        base = np.array([0.85, 0.12, 0.10]) if on else np.array([0.30, 0.06, 0.05])
        if on:
            # Lower half pressed in: upper face tilts to the light.
            shade = np.where(y < mid, 1.0 - 0.35 * t, 0.55 + 0.15 * (t - 0.5))
        else:
            shade = np.where(y < mid, 0.55 + 0.2 * t, 1.0 - 0.35 * (t - 0.5))
        paddle = base[None, None, :] * shade[..., None]
        if on:
            glow = np.exp(-((x - width / 2) ** 2 / (2 * 40.0 ** 2) + (y - mid) ** 2 / (2 * 70.0 ** 2)))
            paddle = paddle + np.array([0.35, 0.12, 0.05]) * glow[..., None]
        layer.over(np.clip(paddle, 0, 1), coverage(paddle_sd))
        ridge = coverage(np.abs(y - mid) - 1.5) * coverage(paddle_sd)
        layer.over(np.array([1.0, 0.8, 0.7]) if on else np.array([0.5, 0.3, 0.3]), ridge * 0.6)
        # Markings: I on the upper face, O on the lower.
        ink = np.array([1.0, 0.95, 0.9])
        layer.over(ink, text_mask(width, height, "I", 46, (width / 2, top + 48)) * (0.9 if on else 0.45))
        layer.over(ink, text_mask(width, height, "O", 40, (width / 2, bottom - 48)) * (0.55 if on else 0.75))
        halves.append(np.asarray(layer.to_image()))
    return Image.fromarray(np.concatenate(halves, axis=0), "RGBA")


def screw():
    size = 160
    x, y = grid(size, size)
    r = np.hypot(x, y)
    ny = np.where(r > 0, y / np.maximum(r, 1e-6), 0)
    head_r = 64.0
    layer = Layer(size, size)
    layer.over(np.zeros(3), np.clip(blur(coverage(circle_sd(x, y - 5, head_r + 2)), 4) * 0.75, 0, 1))
    theta = np.arctan2(y, x)
    value = 0.60 - 0.25 * ny * (r / head_r) + 0.12 * np.cos(2 * (theta + 0.5)) ** 2 + 0.02 * noise(size, size, 11)
    value -= 0.25 * np.clip((r - head_r + 8) / 8, 0, 1) * np.clip(0.4 + ny, 0, 1)
    layer.over(np.clip(value, 0, 1)[..., None] * np.array([0.92, 0.93, 0.95]), coverage(circle_sd(x, y, head_r)))
    # Hex socket with a lit lower wall and a dark floor.
    hexagon = np.max([np.abs(x * np.cos(k * np.pi / 3) + y * np.sin(k * np.pi / 3)) for k in range(3)], axis=0) - 22
    wall = coverage(hexagon - 3) * (1 - coverage(hexagon + 3))
    layer.over(np.array([0.75, 0.76, 0.78]), wall * np.clip(0.5 + 0.6 * ny, 0, 1))
    layer.over(np.array([0.04, 0.04, 0.05]), coverage(hexagon + 3))
    return layer.to_image()


def bank_button(pressed):
    """A square-edged push button cap seen from the front; pressed caps sit deeper and carry a lit bar."""
    width, height = 130, 148
    x, y = grid(width, height, 0, 0)
    layer = Layer(width, height)
    inset = 11 if pressed else 8
    left, right, top, bottom = inset, width - inset, inset + (4 if pressed else 0), height - inset - (0 if pressed else 4)
    # Shadow under the cap.
    depth = 3 if pressed else 9
    layer.over(np.zeros(3), np.clip(blur(coverage(rounded_rect_sd(x, y - depth, left, top, right, bottom, 12)), 4) * 0.85, 0, 1))
    cap_sd = rounded_rect_sd(x, y, left, top, right, bottom, 12)
    t = (y - top) / (bottom - top)
    if pressed:
        body = np.array([0.30, 0.32, 0.35])[None, None, :] * (1.05 - 0.25 * t)[..., None]
    else:
        body = np.array([0.36, 0.38, 0.42])[None, None, :] * (1.25 - 0.55 * t)[..., None]
    body = body + 0.012 * noise(height, width, 5 + pressed)[..., None]
    layer.over(np.clip(body, 0, 1), coverage(cap_sd))
    # Bevel: bright upper edge, dark lower edge.
    edge = coverage(cap_sd + 4) * (1 - coverage(cap_sd + 8))
    layer.over(np.ones(3), edge * np.clip(1 - t * 2, 0, 1) * (0.18 if pressed else 0.35))
    layer.over(np.zeros(3), edge * np.clip(t * 2 - 1, 0, 1) * 0.45)
    if pressed:
        bar_sd = rounded_rect_sd(x, y, left + 20, top + 18, right - 20, top + 34, 6)
        accent = rgb(0x4FAE78)
        glow = np.clip(blur(coverage(bar_sd), 5), 0, 1)
        layer.over(accent * 1.2, glow * 0.6 * coverage(cap_sd))
        layer.over(np.clip(accent * 1.35 + 0.25, 0, 1), coverage(bar_sd))
    else:
        bar_sd = rounded_rect_sd(x, y, left + 20, top + 18, right - 20, top + 34, 6)
        layer.over(np.array([0.10, 0.16, 0.13]), coverage(bar_sd) * 0.9)
    return layer.to_image()


def slot_piece(part):
    """The recessed channel behind a bank at five times its shown size: top cap, middle or bottom cap."""
    width = 150
    height = {"top": 30, "mid": 20, "bot": 30}[part]
    # The three pieces share one shape: a 150-wide channel with rounded ends, cut where they join.
    full = 30 + 20 + 30
    offset = {"top": 0, "mid": 30, "bot": 50}[part]
    x, y = grid(width, full, 0, 0)
    if part == "mid":
        y = np.full_like(y, full / 2.0)
    outer = rounded_rect_sd(x, y, 0, 0, width, full, 22)
    inner = rounded_rect_sd(x, y, 9, 9, width - 9, full - 9, 15)
    layer = Layer(width, full)
    rim_t = np.clip(y / full, 0, 1)
    layer.over((0.20 - 0.10 * rim_t)[..., None] * np.array([1.0, 1.0, 1.04]), coverage(outer))
    layer.over(np.zeros(3), coverage(np.abs(outer + 0.8) - 0.8) * 0.6)
    layer.over(np.array([0.02, 0.02, 0.025]), coverage(inner))
    # Inner shadow along the left and right walls.
    wall = np.clip(1 - np.minimum(x - 9, width - 9 - x) / 12, 0, 1) * coverage(inner)
    layer.over(np.zeros(3), wall * 0.5)
    image = layer.to_image()
    return image.crop((0, offset, width, offset + height))
