"""Knob filmstrips: 150 square frames, the pointer sweeping from -135 to +135 degrees."""
import numpy as np
from PIL import Image

from canvas import Layer, blur, circle_sd, coverage, grid, noise, rgb, segment_sd

FRAMES = 150
SWEEP_DEGREES = 270.0


def pointer_angle(frame):
    """Radians from straight up, clockwise positive."""
    return np.radians(-SWEEP_DEGREES / 2 + SWEEP_DEGREES * frame / (FRAMES - 1))


def drop_shadow(size, radius, offset, softness, strength):
    x, y = grid(size, size)
    disc = coverage(circle_sd(x, y - offset, radius))
    return np.clip(blur(disc, softness) * strength, 0, 1)


def ring_noise(r, seed, scale=3.0):
    """Concentric machining marks: a 1-D noise sampled by radius."""
    table = np.random.default_rng(seed).standard_normal(4096)
    table = np.convolve(table, np.ones(3) / 3, mode="same")
    return table[np.clip((r * scale).astype(int), 0, 4095)]


def strip_from_frames(frames):
    return Image.fromarray(np.concatenate([np.asarray(f) for f in frames], axis=0), "RGBA")


def silver_knob():
    size = 176
    x, y = grid(size, size)
    r = np.hypot(x, y)
    theta = np.arctan2(y, x)  # 0 along +x, y grows downwards
    ny = np.where(r > 0, y / np.maximum(r, 1e-6), 0)

    skirt_r, top_r, cap_r = 76.0, 63.0, 40.0
    shadow = drop_shadow(size, skirt_r, 5.0, 4, 0.7)

    # Spun aluminium top: conic sheen plus concentric machining marks.
    sheen = 0.62 + 0.16 * np.cos(2 * (theta + 0.35)) ** 2 + 0.08 * np.cos(4 * theta) ** 8
    top_value = sheen + 0.035 * ring_noise(r, 7) - 0.10 * ny * (r / top_r)
    # Bevel between top face and skirt: lit from above.
    bevel = np.clip((r - (top_r - 3.5)) / 3.5, 0, 1)
    top_value = top_value * (1 - bevel) + (0.62 - 0.30 * ny) * bevel

    def frame(index):
        a = pointer_angle(index)
        layer = Layer(size, size)
        layer.over(np.zeros(3), shadow)

        # Knurled skirt: the ridges turn with the knob, the light stays put.
        rot_theta = theta - a
        ridges = 0.5 + 0.5 * np.cos(48 * rot_theta)
        skirt_value = 0.40 + 0.22 * ridges - 0.22 * ny - 0.18 * np.clip((r - 70) / 6, 0, 1)
        skirt_value += 0.10 * np.clip(-ny, 0, 1) * ridges
        skirt = np.clip(skirt_value, 0, 1)[..., None] * np.array([0.93, 0.95, 1.0])
        layer.over(skirt, coverage(circle_sd(x, y, skirt_r)))

        face = np.clip(top_value, 0, 1)[..., None] * np.array([0.95, 0.97, 1.0])
        layer.over(face, coverage(circle_sd(x, y, top_r)))

        # Engraved notch on the aluminium, continuing the pointer outwards.
        sx, sy = np.sin(a), -np.cos(a)
        notch = coverage(segment_sd(x, y, sx * (cap_r + 2), sy * (cap_r + 2), sx * (top_r - 4), sy * (top_r - 4), 2.2))
        layer.over(np.array([0.08, 0.08, 0.09]), notch * 0.9)
        lip = coverage(segment_sd(x - 0.0, y - 1.2, sx * (cap_r + 2), sy * (cap_r + 2), sx * (top_r - 4),
                                  sy * (top_r - 4), 2.2)) * (1 - notch)
        layer.over(np.array([1.0, 1.0, 1.0]), lip * 0.25)

        # Black anodised cap with a soft dome highlight and a dark rim.
        cap_shadow = coverage(circle_sd(x, y - 1.5, cap_r + 2.5), 3.0) * 0.6
        layer.over(np.zeros(3), cap_shadow * coverage(circle_sd(x, y, top_r)))
        dome = 0.10 + 0.10 * np.exp(-((x + 10) ** 2 + (y + 14) ** 2) / (2 * 14.0 ** 2)) - 0.04 * ny * (r / cap_r)
        cap_colour = rgb(0x191C21)[None, None, :] * 0.9 + np.clip(dome, 0, 1)[..., None] * 0.5
        layer.over(cap_colour, coverage(circle_sd(x, y, cap_r)))
        rim = coverage(np.abs(r - (cap_r - 0.8)) - 0.8) * np.clip(0.5 + 0.5 * ny, 0, 1)
        layer.over(np.array([0.55, 0.57, 0.6]), rim * 0.5)

        # White pointer line on the cap.
        line = coverage(segment_sd(x, y, sx * 12, sy * 12, sx * (cap_r - 4), sy * (cap_r - 4), 2.6))
        layer.over(np.array([0.95, 0.95, 0.93]), line)
        return layer.to_image()

    return strip_from_frames([frame(i) for i in range(FRAMES)])


def white_knob():
    size = 160
    x, y = grid(size, size)
    r = np.hypot(x, y)
    theta = np.arctan2(y, x)
    ny = np.where(r > 0, y / np.maximum(r, 1e-6), 0)
    nx = np.where(r > 0, x / np.maximum(r, 1e-6), 0)

    body_r, top_r = 61.0, 50.0
    shadow = drop_shadow(size, body_r, 5.0, 4, 0.75)
    ivory = rgb(0xE9E7DF)

    # Domed top: diffuse shading from the upper left and a soft specular spot.
    dome_n = np.clip(r / top_r, 0, 1)
    light = 0.92 - 0.10 * dome_n ** 2 * np.clip(0.3 + 0.7 * (ny + 0.3 * nx), 0, 1)
    specular = 0.14 * np.exp(-((x + 14) ** 2 + (y + 18) ** 2) / (2 * 11.0 ** 2))
    grain = 0.008 * noise(size, size, 3)

    def frame(index):
        a = pointer_angle(index)
        layer = Layer(size, size)
        layer.over(np.zeros(3), shadow)

        ridges = 0.5 + 0.5 * np.cos(30 * (theta - a))
        skirt_value = 0.80 + 0.10 * ridges - 0.22 * np.clip(ny, 0, 1) + 0.06 * np.clip(-ny, 0, 1)
        skirt_value -= 0.20 * np.clip((r - (body_r - 4)) / 4, 0, 1)
        layer.over(ivory[None, None, :] * np.clip(skirt_value, 0, 1.1)[..., None], coverage(circle_sd(x, y, body_r)))

        # Soft step from skirt to dome.
        step = coverage(np.abs(r - top_r) - 1.2, 1.5) * np.clip(0.5 + 0.5 * ny, 0, 1)
        layer.over(np.array([0.45, 0.44, 0.41]), step * 0.55)
        top = ivory[None, None, :] * (light + grain)[..., None] + specular[..., None]
        layer.over(np.clip(top, 0, 1), coverage(circle_sd(x, y, top_r - 1.2)))

        sx, sy = np.sin(a), -np.cos(a)
        line = coverage(segment_sd(x, y, sx * 10, sy * 10, sx * (body_r - 5), sy * (body_r - 5), 2.4))
        layer.over(np.array([0.08, 0.08, 0.09]), line)
        return layer.to_image()

    return strip_from_frames([frame(i) for i in range(FRAMES)])
